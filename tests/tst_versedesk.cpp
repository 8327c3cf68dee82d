// The writing desk (格律检测) as the reader uses it, with no server: a poem typed as an input
// method commits it, the page beside it with its marks, the verdict and the departures, a
// 词 against a fixture tune, the rhyme books, a text without punctuation, a long paste, the
// tips, and the text and the PDF written through the export controller.
#include "browser/ExportController.h"
#include "browser/PoemCanvas.h"
#include "browser/PoemPage.h"
#include "desk/DeskCheck.h"
#include "desk/DeskText.h"
#include "deskui/VerseDesk.h"
#include "page/ToneMarkStyle.h"
#include "tests/ModalAnswer.h"
#include "tests/TestFiles.h"
#include "text/PoemText.h"
#include "tunes/TuneTable.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

const char *const stork = "白日依山尽，黄河入海流。\n欲穷千里目，更上一层楼。";
const char *const height = "風急天高猿嘯哀，渚清沙白鳥飛回。\n無邊落木蕭蕭下，不盡長江滾滾來。\n"
                           "萬里悲秋常作客，百年多病獨登臺。\n艱難苦恨繁霜鬢，潦倒新停濁酒杯。";
const char *const pingLin = "平林漠漠烟如织，寒山一带伤心碧。\n暝色入高楼，有人楼上愁。\n"
                            "玉阶空伫立，宿鸟归飞急。\n何处是归程？长亭更短亭。";

const TuneTable &fixture()
{
    static const TuneTable table([] {
        QFile file(QStringLiteral("tests/fixtures/tunes/tunes.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }());
    return table;
}

} // namespace

class TestVerseDesk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void regularFiveJue();
    void departureClicked();
    void ciAgainstTune();
    void rhymeBooks();
    void modernBook();
    void withoutPunctuation();
    void longPaste();
    void draftsInterface();
    void exports();

private:
    // Commits text as an input method does, and ends the line with Return when asked.
    void type(const QString &text, bool endLine);
    // Each line of the text typed, Return between.
    void typeLines(const QString &text);
    template<typename T>
    T *part(const char *name) const
    {
        T *p = desk->findChild<T *>(QLatin1String(name));
        if (!p)
            qFatal("no %s", name);
        return p;
    }
    QPlainTextEdit *editor() const { return part<QPlainTextEdit>("deskText"); }
    QString verdict() const { return part<QLabel>("deskVerdict")->text(); }
    PoemPage *page() const { return part<PoemPage>("deskPage"); }
    void choose(const char *box, int index);

    std::unique_ptr<VerseDesk> desk;
};

void TestVerseDesk::init()
{
    desk = std::make_unique<VerseDesk>(nullptr, fixture());
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk.get()));
}

void TestVerseDesk::cleanup()
{
    desk.reset();
}

void TestVerseDesk::type(const QString &text, bool endLine)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor(), &commit);
    if (endLine)
        QTest::keyClick(editor(), Qt::Key_Return);
}

void TestVerseDesk::typeLines(const QString &text)
{
    editor()->setFocus();
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        type(lines.at(i), i + 1 < lines.size());
}

void TestVerseDesk::choose(const char *box, int index)
{
    auto *combo = part<QComboBox>(box);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void TestVerseDesk::regularFiveJue()
{
    QCOMPARE(desk->objectName(), QStringLiteral("verseDesk"));
    QCOMPARE(desk->windowTitle(), QStringLiteral("格律检测"));
    part<QLineEdit>("deskTitle")->setText(QStringLiteral("登鹳雀楼"));
    typeLines(QString::fromUtf8(stork));
    QCOMPARE(editor()->toPlainText(), QString::fromUtf8(stork));
    QTRY_COMPARE(verdict(), QStringLiteral("合律 · 五言绝句 · 仄起首句不入韵 · 下平十一尤"));
    QVERIFY(part<QListWidget>("deskDepartures")->isHidden());
    // The page beside shows the text with a mark under every character, the rhymes marked.
    QCOMPARE(page()->text(), QString::fromUtf8(stork));
    QCOMPARE(page()->header()->text().contains(QStringLiteral("登鹳雀楼")), true);
    QCOMPARE(page()->canvas()->toneMarks().size(), 20);
    QString rhymes;
    for (const PoemCanvas::PlacedMark &p : page()->canvas()->toneMarks())
        if (p.mark.rhyme)
            rhymes += QString::fromUcs4(&p.mark.character, 1);
    QCOMPARE(rhymes, QStringLiteral("流楼"));
    // The book the 诗 was checked against.
    QCOMPARE(part<QComboBox>("deskBook")->currentText(), QStringLiteral("平水韵"));
    // A rhyme's tip: its group; a character's: its readings.
    const int liu = int(QString::fromUtf8(stork).indexOf(u'流'));
    QVERIFY2(desk->tipAt(liu, true).startsWith(QStringLiteral("韵脚：下平十一尤（平水韵）")),
             qPrintable(desk->tipAt(liu, true)));
    QVERIFY2(desk->tipAt(0).contains(QStringLiteral("入声")), qPrintable(desk->tipAt(0)));
    QVERIFY(desk->tipAt(5).isEmpty());
    // Hovering the page shows them: over the rhyme's mark, over a character.
    PoemCanvas *canvas = page()->canvas();
    int hovered = 0;
    for (const PoemCanvas::PlacedMark &p : canvas->toneMarks()) {
        if (p.mark.offset != liu && p.mark.offset != 0)
            continue;
        ++hovered;
        const QRectF area = p.mark.offset == liu
            ? ToneMarkStyle::markRect(p.cell, ToneMarkStyle::Placement::Below)
            : p.cell;
        const QPoint on = area.center().toPoint() + QPoint(0, canvas->textTop());
        QHelpEvent tip(QEvent::ToolTip, on, canvas->mapToGlobal(on));
        QApplication::sendEvent(canvas, &tip);
        QTRY_COMPARE(QToolTip::text(), desk->tipAt(p.mark.offset, p.mark.offset == liu));
        QToolTip::hideText();
    }
    QCOMPARE(hovered, 2);
}

void TestVerseDesk::departureClicked()
{
    // 登高 with 清 → 綠: one departure, at the 2nd character of the 2nd clause.
    const QString text = QString::fromUtf8(height).replace(u'清', u'綠');
    typeLines(text);
    QTRY_VERIFY2(verdict().startsWith(QStringLiteral("不合近体格律：第2句第2字应平")),
                 qPrintable(verdict()));
    auto *list = part<QListWidget>("deskDepartures");
    QVERIFY(list->isVisible());
    QCOMPARE(list->count(), 1);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("第2句第2字应平")));
    const int at = int(text.indexOf(u'綠'));
    QVERIFY(editor()->textCursor().position() != at);
    const QRect row = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(editor()->textCursor().position(), at);
    QVERIFY(editor()->hasFocus());
    // The page marks it, and its tip says what the slot asks for.
    QList<int> departed;
    for (const PoemCanvas::PlacedMark &p : page()->canvas()->toneMarks())
        if (p.mark.departure)
            departed << p.mark.offset;
    QCOMPARE(departed, QList<int>{at});
    QVERIFY2(desk->tipAt(at).contains(QStringLiteral("第2句第2字应平")),
             qPrintable(desk->tipAt(at)));
}

void TestVerseDesk::ciAgainstTune()
{
    // The tune's list narrows as the reader types.
    auto *tune = part<QLineEdit>("deskTune");
    QVERIFY(!tune->isEnabled());
    choose("deskKind", 2);
    QVERIFY(tune->isEnabled());
    QCompleter *completer = tune->completer();
    QVERIFY(completer);
    completer->setCompletionPrefix(QStringLiteral("萨"));
    QCOMPARE(completer->completionCount(), 1);
    QCOMPARE(completer->currentCompletion(), QStringLiteral("菩萨蛮"));
    tune->setText(QStringLiteral("菩萨蛮"));
    typeLines(QString::fromUtf8(pingLin));
    QTRY_COMPARE(verdict(), QStringLiteral("合谱（菩萨蛮 正体）"));
    QCOMPARE(part<QComboBox>("deskBook")->currentText(), QStringLiteral("词林正韵"));
    QVERIFY(part<QLabel>("deskVerdict")->toolTip().contains(QStringLiteral("本调681首")));
    // A character's tip gives the tune's share at its slot.
    QVERIFY2(desk->tipAt(1).contains(QStringLiteral("本调663首中")), qPrintable(desk->tipAt(1)));
    // 山 → 水 at a firm level slot: the departure with its share.
    QTextCursor cursor = editor()->document()->find(QStringLiteral("山"));
    cursor.insertText(QStringLiteral("水"));
    QTRY_VERIFY2(verdict().startsWith(QStringLiteral("与《菩萨蛮》正体不合：第2句第2字应平")),
                 qPrintable(verdict()));
    QCOMPARE(part<QListWidget>("deskDepartures")->count(), 1);
    // 自动 finds the tune by the runs and names it.
    choose("deskKind", 0);
    QTRY_COMPARE(tune->placeholderText(), QStringLiteral("自动：菩萨蛮"));
    QVERIFY(!tune->isEnabled());
    QVERIFY(verdict().startsWith(QStringLiteral("与《菩萨蛮》正体不合")));
}

void TestVerseDesk::rhymeBooks()
{
    typeLines(QString::fromUtf8(stork));
    const int lou = int(QString::fromUtf8(stork).indexOf(u'楼'));
    QTRY_VERIFY(desk->tipAt(lou, true).startsWith(QStringLiteral("韵脚：下平十一尤")));
    // 词林正韵 for a 诗, chosen: its 部.
    choose("deskBook", 1);
    QTRY_VERIFY2(desk->tipAt(lou, true).startsWith(QStringLiteral("韵脚：第十二部（词林正韵）")),
                 qPrintable(desk->tipAt(lou, true)));
    QVERIFY(verdict().startsWith(QStringLiteral("合律 · 五言绝句")));
    QCOMPARE(part<QComboBox>("deskBook")->currentText(), QStringLiteral("词林正韵"));
}

void TestVerseDesk::modernBook()
{
    // 得, an old 入声 character, in the level 2nd slot of the 3rd clause: a departure in 平水韵,
    // none in 中华新韵 (dé).
    const QString text = QString::fromUtf8(stork).replace(u'穷', u'得');
    typeLines(text);
    QTRY_VERIFY2(verdict().startsWith(QStringLiteral("不合近体格律：第3句第2字应平")),
                 qPrintable(verdict()));
    QCOMPARE(part<QListWidget>("deskDepartures")->count(), 1);
    choose("deskBook", 2);
    QTRY_VERIFY2(verdict().startsWith(QStringLiteral("合律")), qPrintable(verdict()));
    QCOMPARE(part<QComboBox>("deskBook")->currentText(), QStringLiteral("中华新韵"));
    QVERIFY(part<QListWidget>("deskDepartures")->isHidden());
    choose("deskBook", 0);
    QTRY_VERIFY(verdict().startsWith(QStringLiteral("不合近体格律：第3句第2字应平")));
}

void TestVerseDesk::withoutPunctuation()
{
    // One clause a line, no punctuation: read as typed.
    typeLines(QStringLiteral("白日依山尽\n黄河入海流\n欲穷千里目\n更上一层楼"));
    QTRY_COMPARE(verdict(), QStringLiteral("合律 · 五言绝句 · 仄起首句不入韵 · 下平十一尤"));
    QCOMPARE(page()->canvas()->toneMarks().size(), 20);
    // Letters and an emoji are shown and take no mark.
    editor()->moveCursor(QTextCursor::End);
    type(QStringLiteral(" ok 😀"), false);
    QTRY_VERIFY(page()->text().endsWith(QStringLiteral(" ok 😀")));
    QCOMPARE(page()->canvas()->toneMarks().size(), 20);
    QVERIFY(verdict().startsWith(QStringLiteral("合律")));
}

void TestVerseDesk::longPaste()
{
    QString paste;
    while (paste.size() < 10000)
        paste += QString::fromUtf8(height) + u'\n';
    paste.truncate(10000);
    editor()->insertPlainText(paste);
    QCOMPARE(editor()->toPlainText().size(), 10000);
    QTRY_VERIFY2(verdict().startsWith(QStringLiteral("文字太长，只检测了前")),
                 qPrintable(verdict()));
    QVERIFY(page()->text().size() <= DeskText::limit);
    QVERIFY(desk->check().stopped());
    // The desk goes on: a few more characters are checked as quickly.
    editor()->moveCursor(QTextCursor::Start);
    type(QStringLiteral("一"), false);
    QTRY_VERIFY(page()->text().startsWith(QStringLiteral("一風")));
}

void TestVerseDesk::draftsInterface()
{
    // The drafts' place is there and empty; the fields are read and set as a draft is.
    auto *place = part<QWidget>("deskDraftsPlace");
    QCOMPARE(place, desk->draftsPlace());
    QVERIFY(place->findChildren<QWidget *>().isEmpty());
    auto *split = qobject_cast<QSplitter *>(place->parentWidget());
    QVERIFY(split);
    QCOMPARE(split->sizes().value(0), 0);
    // A list put there takes room of its own.
    place->layout()->addWidget(new QListWidget(place));
    QTRY_VERIFY(split->sizes().value(0) >= 220);
    QVERIFY(place->isVisible());
    QSignalSpy edited(desk.get(), &VerseDesk::edited);
    part<QLineEdit>("deskTitle")->setText(QStringLiteral("题"));
    type(QStringLiteral("白"), false);
    QCOMPARE(edited.count(), 2);
    QCOMPARE(desk->title(), QStringLiteral("题"));
    QCOMPARE(desk->text(), QStringLiteral("白"));
    // A draft opened is no edit of it.
    desk->open(QStringLiteral("登鹳雀楼"), QString::fromUtf8(stork));
    QCOMPARE(edited.count(), 2);
    QCOMPARE(desk->text(), QString::fromUtf8(stork));
    QCOMPARE(verdict(), QStringLiteral("合律 · 五言绝句 · 仄起首句不入韵 · 下平十一尤"));
}

void TestVerseDesk::exports()
{
    QTemporaryDir dir;
    ExportController exporter(nullptr, desk.get());
    exporter.setFolder(dir.path());
    desk = std::make_unique<VerseDesk>(&exporter, fixture());
    desk->open(QStringLiteral("登鹳雀楼"), QString::fromUtf8(stork));
    QSignalSpy exported(&exporter, &ExportController::exported);
    QString proposed;
    const auto answer = [&](const QString &name) {
        return [&proposed, name](QDialog *modal, bool first) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            if (!files) {
                modal->reject();
                return;
            }
            if (first) {
                auto *edit = files->findChild<QLineEdit *>("fileNameEdit");
                proposed = edit ? edit->text() : QString();
                if (edit)
                    edit->setText(name);
            }
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        };
    };
    {
        ModalAnswer dialogs(answer(QStringLiteral("draft.txt")));
        desk->exportText();
    }
    QCOMPARE(proposed, QStringLiteral("登鹳雀楼.txt"));
    const QString text = QDir(dir.path()).filePath(QStringLiteral("draft.txt"));
    // The title, then the text, in GB18030 as the text export writes a poem.
    QStringDecoder gb18030("GB18030");
    const QString written = gb18030(TestFiles::read(text));
    QCOMPARE(written, QStringLiteral("登鹳雀楼\n\n") + QString::fromUtf8(stork) + u'\n');
    {
        ModalAnswer dialogs(answer(QStringLiteral("draft.pdf")));
        desk->exportPdf();
    }
    QCOMPARE(proposed, QStringLiteral("登鹳雀楼.pdf"));
    QVERIFY(
        TestFiles::read(QDir(dir.path()).filePath(QStringLiteral("draft.pdf"))).startsWith("%PDF"));
    QCOMPARE(exported.count(), 2);
    desk.reset();
}

QTEST_MAIN(TestVerseDesk)
#include "tst_versedesk.moc"
