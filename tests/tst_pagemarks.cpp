// The tone marks on the poem page: under the characters in each script, the line of the
// form check, 查看 → 标注平仄 and its legend, the notes' 平仄 block hidden meanwhile, and the
// page of a 词's tune.
#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "browser/PoemCanvas.h"
#include "browser/PoemPage.h"
#include "browser/PoemView.h"
#include "dialogs/ToneLegend.h"
#include "mainwindow/LumoMainWindow.h"
#include "page/ToneMarkStyle.h"
#include "prosody/PoemProsody.h"
#include "prosody/ReadingTip.h"
#include "prosody/RhymeBook.h"
#include "reader/ReaderCore.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"
#include "text/DisplayScript.h"
#include "text/PoemText.h"
#include "tunesui/TunePage.h"

#include <QAction>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

class TestPageMarks : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void marksOnTheCharacters_data();
    void marksOnTheCharacters();
    void formCheck_data();
    void formCheck();
    void rhymeTip();
    void switchedOff();
    void notesBlockHidden();
    void menuItemRemembered();
    void legend();
    void tunePage();

private:
    // Created once in initTestCase() after ownSettings() has succeeded, and shared by all tests;
    // init() refills it, so no test should count on rows left by an earlier one.
    std::unique_ptr<TestDb> db;
};

namespace {

// 登鸛雀樓 with its own pattern, a regular 五绝.
const QString climbing = QStringLiteral("白日依山盡，黃河入海流。\n欲窮千里目，更上一層樓。");
const QString climbingMemo =
    QStringLiteral("选本：唐诗三百首、千家诗\n标签：黄河、登楼、五言绝句\n"
                   "平仄：仄仄平平仄，平平仄仄平。\n仄平平仄仄，仄仄仄平平。");
// 靜夜思, a 古绝: five departures from the form, named in the line's tip and not marked;
// its pattern on two lines.
const QString night = QStringLiteral("牀前看月光，疑是地上霜。\n舉頭望山月，低頭思故鄉。");
const QString nightMemo =
    QStringLiteral("选本：唐诗三百首、千家诗\n标签：思乡、五言绝句\n"
                   "平仄：平平仄仄平，平仄仄仄平。\n仄平仄平仄，平平仄仄平。");
// A 词 in simplified script: tones, no check of regulated verse. Four runs of 水调歌头 fit
// none of its forms: no rhymes, no departures.
const QString song = QStringLiteral("明月几时有，把酒问青天。\n不知天上宫阙，今夕是何年。");
const QString songMemo = QStringLiteral("词牌：水调歌头\n选本：宋词三百首");
// 苏轼's 卜算子, which keeps its tune, and the same with 人 of 漏断人初静 made oblique.
const QString divination = QStringLiteral("缺月挂疏桐，漏断人初静。时见幽人独往来，缥缈孤鸿影。\n"
                                          "惊起却回头，有恨无人省。拣尽寒枝不肯栖，寂寞沙洲冷。");
const QString divinationMemo = QStringLiteral("词牌：卜算子\n选本：宋词三百首");

QLabel *checkOf(LumoWidget &w)
{
    return w.findChild<QLabel *>(QStringLiteral("formCheck"));
}

QTextEdit *notesOf(LumoWidget &w)
{
    return w.findChild<QTextEdit *>(QStringLiteral("Memo"));
}

// Whether a pixel close to `colour` is drawn in `area` of the image.
bool inked(const QImage &image, const QRectF &area, const QColor &colour)
{
    // Clipping keeps pixelColor() within the image. An area wholly outside leaves an empty
    // rectangle, the loops do not run and the answer is false.
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are added up, which lets slightly blended edge pixels
            // count. For a colour of 200,0,0 a pixel of 180,10,5 differs by 35 and matches;
            // 180,10,10 differs by 40 and does not.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 40)
                return true;
        }
    }
    return false;
}

} // namespace

void TestPageMarks::initTestCase()
{
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestPageMarks::init()
{
    Fixture::reset(*db);
    Fixture::poem(*db, 1, "C", "唐", "0139", "王之渙", "0001", "登鸛雀樓", climbing, climbingMemo);
    Fixture::poem(*db, 2, "C", "唐", "0105", "李白", "0328", "靜夜思", night, nightMemo);
    Fixture::poem(*db, 3, "E", "宋", "1745", "蘇軾", "2835", "水调歌头", song, songMemo);
    Fixture::poem(*db, 4, "E", "宋", "1745", "蘇軾", "2836", "卜算子", divination, divinationMemo);
    Fixture::poem(*db, 5, "E", "宋", "1745", "蘇軾", "2837", "卜算子",
                  QString(divination).replace(QStringLiteral("漏断人"), QStringLiteral("漏断月")),
                  divinationMemo);
    Fixture::historyEntry(*db, "C", "0139", "0001", QDateTime::currentDateTime());
    Fixture::ready(*db);
}

void TestPageMarks::cleanup()
{
    // This is the reset() inherited from WindowFixture, not Fixture::reset(), which clears the
    // database in init().
    reset();
}

void TestPageMarks::marksOnTheCharacters_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<DisplayScript::Script>("script");
    // Poem 1 is stored in traditional characters and poem 3 in simplified ones, so each conversion
    // has a row in which the text really changes.
    for (int number : {1, 3}) {
        const QByteArray name = number == 1 ? "诗" : "词";
        QTest::newRow(name + " 原文") << number << DisplayScript::Stored;
        QTest::newRow(name + " 简体") << number << DisplayScript::Simplified;
        QTest::newRow(name + " 繁體") << number << DisplayScript::Traditional;
    }
}

void TestPageMarks::marksOnTheCharacters()
{
    QFETCH(int, number);
    QFETCH(DisplayScript::Script, script);
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(number);
    QVERIFY(w);
    if (script != DisplayScript::Stored) {
        if (!w->displayScript()->isAvailable(script))
            QSKIP("OpenCC's data is not installed");
        QVERIFY(w->displayScript()->setScript(script));
    }
    PoemPage *page = Fixture::page(*w);
    const ShownPoem poem = w->reader()->poem();
    const QList<CharMark> stored = PoemProsody::of(poem).marks();
    const QList<PoemCanvas::PlacedMark> placed = page->canvas()->toneMarks();
    // A mark under every Han character of the text as shown, in order, each with the tone
    // of the stored character it stands for.
    QCOMPARE(placed.size(), PoemText::hanCount(page->text()));
    QCOMPARE(placed.size(), stored.size());
    for (int i = 0; i < placed.size(); ++i) {
        const CharMark &m = placed[i].mark;
        QVERIFY(PoemText::isHan(page->text().at(m.offset).unicode()));
        QCOMPARE(page->text().at(m.offset).unicode(), char16_t(m.character));
        QCOMPARE(placed[i].cell, page->layout().boxes(m.offset, 1).value(0));
        QCOMPARE(m.tone, stored[i].tone);
        QCOMPARE(m.rhyme, stored[i].rhyme);
    }
    // And drawn there: each mark's colour under its character.
    const QImage image = page->canvas()->grab().toImage();
    const double scale = image.width() / double(page->canvas()->width());
    const QPointF top(0, page->canvas()->textTop());
    for (const PoemCanvas::PlacedMark &p : placed) {
        const QRectF area =
            ToneMarkStyle::markRect(p.cell, ToneMarkStyle::Placement::Below).translated(top);
        QVERIFY2(inked(image, QRectF(area.topLeft() * scale, area.size() * scale),
                       ToneMarkStyle::colour(ToneMarkStyle::kindOf(p.mark))),
                 qPrintable(QString(QChar(p.mark.character))));
    }
}

void TestPageMarks::formCheck_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("rhymes");
    QTest::addColumn<int>("departures");
    QTest::newRow("五绝") << 1 << int(FormCheck::Verdict::Regular)
                          << QStringLiteral("合律 · 五言绝句 · 仄起首句不入韵 · 下平十一尤")
                          << QString() << 2 << 0;
    QTest::newRow("古绝") << 2 << int(FormCheck::Verdict::Ancient)
                          << QStringLiteral("古绝（不拘平仄）")
                          << QStringLiteral("不合近体格律：第2句第4字应平（失对）；"
                                            "第3句第2字应仄（失对、失粘）")
                          << 3 << 0;
    // A 词 is checked against its tune instead; its line's tip is the form's pattern.
    QTest::newRow("词") << 3 << int(FormCheck::Verdict::None)
                        << QStringLiteral("此词与本调各体句式皆不合") << QString() << 0 << 0;
    QTest::newRow("词 合谱") << 4 << int(FormCheck::Verdict::None)
                             << QStringLiteral("合谱（卜算子 正体）") << QStringLiteral("*") << 4
                             << 0;
    QTest::newRow("词 不合") << 5 << int(FormCheck::Verdict::None)
                             << QStringLiteral(
                                    "与《卜算子》正体不合：第2句第3字应平（本调208首中99%用平）")
                             << QStringLiteral("*") << 4 << 1;
}

void TestPageMarks::formCheck()
{
    QFETCH(int, number);
    QFETCH(int, verdict);
    QFETCH(QString, check);
    QFETCH(QString, tip);
    QFETCH(int, rhymes);
    QFETCH(int, departures);
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(number);
    QVERIFY(w);
    QLabel *line = checkOf(*w);
    QVERIFY(line);
    QCOMPARE(int(Fixture::view(*w)->formCheck().verdict), verdict);
    QCOMPARE(line->text(), check);
    if (tip == QLatin1String("*"))
        QVERIFY2(line->toolTip().startsWith(QStringLiteral("卜算子 正体（仄韵；")),
                 qPrintable(line->toolTip()));
    else
        QCOMPARE(line->toolTip(), tip);
    QCOMPARE(line->isVisible(), !check.isEmpty());
    int rhymed = 0;
    int departed = 0;
    for (const PoemCanvas::PlacedMark &p : Fixture::page(*w)->canvas()->toneMarks()) {
        rhymed += p.mark.rhyme;
        departed += p.mark.departure;
    }
    QCOMPARE(rhymed, rhymes);
    QCOMPARE(departed, departures);
    QVERIFY(!Fixture::page(*w)->canvas()->toneMarks().isEmpty());
    if (!check.isEmpty()) {
        // Under the text.
        const PoemPage *page = Fixture::page(*w);
        QVERIFY(line->geometry().top()
                >= page->canvas()->textTop() + page->layout().rows().last().baseline.y());
    }
}

void TestPageMarks::rhymeTip()
{
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(1);
    QVERIFY(w);
    PoemCanvas *canvas = Fixture::page(*w)->canvas();
    const auto at = [&](int offset) {
        for (const PoemCanvas::PlacedMark &p : canvas->toneMarks())
            if (p.mark.offset == offset)
                return p;
        return PoemCanvas::PlacedMark{};
    };
    // 流, the end of the second clause: its mark shows its group.
    const PoemCanvas::PlacedMark flow = at(climbing.indexOf(QStringLiteral("流")));
    QVERIFY(flow.mark.rhyme);
    const QPoint on =
        ToneMarkStyle::markRect(flow.cell, ToneMarkStyle::Placement::Below).center().toPoint()
        + QPoint(0, canvas->textTop());
    QHelpEvent tip(QEvent::ToolTip, on, canvas->mapToGlobal(on));
    QApplication::sendEvent(canvas, &tip);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("下平十一尤"));
    QToolTip::hideText();
    // 白 does not rhyme: its character tells its reading and why its tone was chosen.
    const PoemCanvas::PlacedMark white = at(0);
    const QPoint off = white.cell.center().toPoint() + QPoint(0, canvas->textTop());
    QHelpEvent readings(QEvent::ToolTip, off, canvas->mapToGlobal(off));
    QApplication::sendEvent(canvas, &readings);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("傍陌切 · 入声 · 入声十一陌\n依其读音，仄声"));
    QToolTip::hideText();
    // So does the character of a rhyme, and a tip's text is the one ReadingTip builds.
    const QPoint over = flow.cell.center().toPoint() + QPoint(0, canvas->textTop());
    QHelpEvent character(QEvent::ToolTip, over, canvas->mapToGlobal(over));
    QApplication::sendEvent(canvas, &character);
    QTRY_COMPARE(QToolTip::text(), ReadingTip::of(flow.mark, RhymeBook::standard()));
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("力求切 · 平声 · 下平十一尤")));
    QToolTip::hideText();
    // Off the text, no tip.
    const QPoint outside(1, canvas->height() - 1);
    QHelpEvent none(QEvent::ToolTip, outside, canvas->mapToGlobal(outside));
    QApplication::sendEvent(canvas, &none);
    QTRY_VERIFY(QToolTip::text().isEmpty());
}

void TestPageMarks::switchedOff()
{
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(2);
    QVERIFY(w);
    PoemPage *page = Fixture::page(*w);
    QVERIFY(Fixture::view(*w)->toneMarksShown());
    const int marks = int(page->canvas()->toneMarks().size());
    QCOMPARE(marks, PoemText::hanCount(night));
    Fixture::view(*w)->setToneMarksShown(false);
    QVERIFY(page->canvas()->toneMarks().isEmpty());
    QVERIFY(checkOf(*w)->isHidden());
    // Off, another poem shows none either.
    w->recordNumberChosen(1);
    QVERIFY(page->canvas()->toneMarks().isEmpty());
    QVERIFY(checkOf(*w)->isHidden());
    Fixture::view(*w)->setToneMarksShown(true);
    QCOMPARE(page->canvas()->toneMarks().size(), PoemText::hanCount(climbing));
    QCOMPARE(Fixture::view(*w)->formCheck().verdict, FormCheck::Verdict::Regular);
    QCOMPARE(checkOf(*w)->text(), Fixture::view(*w)->formCheck().text());
    QVERIFY(checkOf(*w)->isVisible());
}

void TestPageMarks::notesBlockHidden()
{
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(2);
    QVERIFY(w);
    QTextEdit *notes = notesOf(*w);
    const auto visibleLines = [&] {
        QStringList lines;
        for (QTextBlock b = notes->document()->begin(); b.isValid(); b = b.next())
            if (b.isVisible())
                lines << b.text();
        return lines;
    };
    const QStringList memoLines = nightMemo.split('\n');
    // The 平仄 block, both its lines, hidden; the plain text is the stored memo.
    QCOMPARE(notes->toPlainText(), nightMemo);
    QCOMPARE(visibleLines(), memoLines.mid(0, 2));
    QVERIFY(!notes->document()->isModified());
    const int laidOut = int(notes->document()->size().height());

    Fixture::view(*w)->setToneMarksShown(false);
    QCOMPARE(notes->toPlainText(), nightMemo);
    QCOMPARE(visibleLines(), memoLines);
    QVERIFY(int(notes->document()->size().height()) > laidOut);
    QVERIFY(!notes->document()->isModified());

    Fixture::view(*w)->setToneMarksShown(true);
    QCOMPARE(visibleLines(), memoLines.mid(0, 2));
    QCOMPARE(int(notes->document()->size().height()), laidOut);
    // A poem without the block shows all its notes.
    w->recordNumberChosen(3);
    QCOMPARE(notes->toPlainText(), songMemo);
    QCOMPARE(visibleLines(), songMemo.split('\n'));
}

void TestPageMarks::menuItemRemembered()
{
    build();
    QAction *item = entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("标注平仄"));
    QVERIFY(item);
    QVERIFY(item->isCheckable());
    // On at first.
    QVERIFY(item->isChecked());
    QVERIFY(view()->toneMarksShown());
    QVERIFY(view()->formCheck().verdict == FormCheck::Verdict::Regular);
    QVERIFY(checkOf(*browser)->text() == view()->formCheck().text());
    item->trigger();
    QVERIFY(!view()->toneMarksShown());
    QVERIFY(Fixture::page(*browser)->canvas()->toneMarks().isEmpty());
    window->show();
    QVERIFY(window->close());

    build();
    item = entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("标注平仄"));
    QVERIFY(!item->isChecked());
    QVERIFY(!view()->toneMarksShown());
    QVERIFY(Fixture::page(*browser)->canvas()->toneMarks().isEmpty());
    QSettings kept(configFile(QStringLiteral("window.conf")), QSettings::IniFormat);
    QCOMPARE(kept.value(QStringLiteral("window/toneMarks")).toString(), QStringLiteral("false"));
    item->trigger();
    QVERIFY(view()->toneMarksShown());
    QCOMPARE(Fixture::page(*browser)->canvas()->toneMarks().size(), PoemText::hanCount(climbing));
}

void TestPageMarks::legend()
{
    build();
    QAction *item = entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("平仄图例…"));
    QVERIFY(item);
    item->trigger();
    auto *legend = window->findChild<ToneLegend *>(QStringLiteral("toneLegend"));
    QVERIFY(legend);
    QVERIFY(legend->isVisible());
    // Every mark with its meaning, drawn as the page draws it.
    QStringList meanings;
    // The labels are taken in child order and compared as a list, so the legend must create its
    // rows in the order of ToneMarkStyle::kinds().
    for (const QLabel *label : legend->findChildren<QLabel *>(QStringLiteral("toneLegendMeaning")))
        meanings << label->text();
    QStringList expected;
    for (ToneMarkStyle::Kind k : ToneMarkStyle::kinds())
        expected << ToneMarkStyle::meaning(k);
    QCOMPARE(meanings, expected);
    const QList<QLabel *> marks = legend->findChildren<QLabel *>(QStringLiteral("toneLegendMark"));
    // The sizes must agree before the loop, as it uses the same index for a label and for its
    // kind.
    QCOMPARE(marks.size(), expected.size());
    for (int i = 0; i < marks.size(); ++i) {
        const QImage image = marks[i]->pixmap().toImage();
        QVERIFY(inked(image, image.rect(), ToneMarkStyle::colour(ToneMarkStyle::kinds()[i])));
    }
    // Asked for again, the same legend comes forward.
    item->trigger();
    // Counts the legends under the window, so a second one created by the repeated command would
    // fail here even if the first were hidden.
    QCOMPARE(window->findChildren<ToneLegend *>().size(), 1);
}

void TestPageMarks::tunePage()
{
    build();
    browser->recordNumberChosen(4);
    QCOMPARE(view()->tuneCheck().text(), QStringLiteral("合谱（卜算子 正体）"));
    // A click on the line under the poem opens the page of its tune.
    QLabel *line = checkOf(*browser);
    QVERIFY(line->isVisible());
    QTest::mouseClick(line, Qt::LeftButton);
    auto *page = window->findChild<TunePage *>(QStringLiteral("tunePage"));
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QCOMPARE(page->shownTune(), QStringLiteral("卜算子"));
    auto *forms = page->findChild<QListWidget *>(QStringLiteral("tuneForms"));
    QVERIFY(forms->count() >= 1);
    QVERIFY2(forms->item(0)->text().startsWith(QStringLiteral("正体 · 208首 · 仄韵")),
             qPrintable(forms->item(0)->text()));
    // Its 词 in the collection, both of its main form, by running number at one prominence.
    auto *examples = page->findChild<QTreeWidget *>(QStringLiteral("tuneExamples"));
    QCOMPARE(examples->topLevelItemCount(), 2);
    QCOMPARE(examples->topLevelItem(0)->text(0), QStringLiteral("蘇軾"));
    QCOMPARE(examples->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 5);
    // The list narrows as one types, by any name of a tune.
    auto *list = page->findChild<QListWidget *>(QStringLiteral("tuneList"));
    const auto visible = [list] {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden())
                shown << list->item(i)->text();
        return shown;
    };
    QCOMPARE(visible().size(), list->count());
    // Typed in by an input method: the text changes as a whole.
    page->findChild<QLineEdit *>(QStringLiteral("tuneFilter"))->setText(QStringLiteral("重叠金"));
    QCOMPARE(visible().size(), 1);
    QVERIFY(visible().first().startsWith(QStringLiteral("菩萨蛮（")));
    // A row opens its 词.
    emit examples->itemActivated(examples->topLevelItem(1), 0);
    QCOMPARE(browser->reader()->poem().key.poemNo, QStringLiteral("2837"));
    QVERIFY(view()->tuneCheck().text().startsWith(QStringLiteral("与《卜算子》正体不合")));
    // 查看 → 词谱… brings the same page forward, on the tune of the 词 on show.
    entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("词谱…"))->trigger();
    QCOMPARE(window->findChildren<TunePage *>().size(), 1);
    QCOMPARE(page->shownTune(), QStringLiteral("卜算子"));
    // A 诗's line opens nothing.
    page->close();
    browser->recordNumberChosen(1);
    QTest::mouseClick(checkOf(*browser), Qt::LeftButton);
    QVERIFY(!page->isVisible());
}

QTEST_MAIN(TestPageMarks)
#include "tst_pagemarks.moc"
