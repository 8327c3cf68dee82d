// The poem page in the browser: its header in each script, the text pane behind it
// unchanged, the notes' heads, the biography templates, 编辑诗文 and export, Ctrl+C.
#include "app/connectdatabase.h"
#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "browser/PoemPage.h"
#include "browser/PoemView.h"
#include "browser/VerticalPage.h"
#include "db/CollectionFacts.h"
#include "mainwindow/LumoMainWindow.h"
#include "page/BaseText.h"
#include "page/PageStyle.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"
#include "text/DisplayScript.h"
#include "text/SearchText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

class TestPage : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageInPlaceOfThePane();
    void header_data();
    void header();
    void notes();
    void biographies_data();
    void biographies();
    void anonymousBiography_data();
    void anonymousBiography();
    void repeatsListed();
    void marks();
    void editAndExport();
    void copy();
    void wheel();
    void markInView();
    void downThePage();
    void downThePageScrollsSideways();
    void sheetsAsShown();
    void baseText();

private:
    // Poem 5: 200 lines, the last of them 最後一句，在此。
    void longPoem();

    // Held by pointer so that the connection is made in initTestCase, after ownSettings(), and not
    // when the test object is constructed.
    std::unique_ptr<TestDb> db;
};

namespace {

// The mark checks depend on these exact characters. 明月 starts at offset 2, and again at 16: the
// first line has 12 characters, the line break is offset 12, and 舉頭望 takes 13 to 15.
const QString poemText = QStringLiteral("床前明月光，疑是地上霜。\n舉頭望明月，低頭思故鄉。");
// Four text blocks, numbered from 0: the tags, the notes' head with item 1 on the same line, item
// 2 on a line of its own, and the tones. The notes test addresses blocks 1 and 2 by number.
const QString memoText =
    QStringLiteral("标签：思乡\n注释：1.床--井栏\n2.疑--好像\n平仄：平平仄仄平");

// Null when the widget has no child of that name and type.
PoemPage *pageOf(LumoWidget &w)
{
    return w.findChild<PoemPage *>(QStringLiteral("poemPage"));
}

// A browser on the screen at a size where the page shows a few lines; null when it did not
// come up.
std::unique_ptr<LumoWidget> shown()
{
    auto w = std::make_unique<LumoWidget>(connectReader());
    w->initialize();
    w->resize(900, 600);
    w->show();
    // Scroll ranges and viewport sizes mean something only once the window is laid out and
    // exposed, so the tests that scroll start from here and check the pointer first.
    return QTest::qWaitForWindowExposed(w.get()) ? std::move(w) : nullptr;
}

// The mouse wheel turned over the middle of a page by `delta` eighths of a degree.
void turnWheel(QAbstractScrollArea *page, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(page->viewport()->width() / 2.0, page->viewport()->height() / 2.0);
    // The pixel delta stays empty, so only the angle counts; 120 is one notch of an ordinary
    // wheel. The event goes to the viewport, because that is where a scroll area takes its wheel
    // events.
    QWheelEvent event(at, page->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page->viewport(), &event);
}

QString headerOf(LumoWidget &w)
{
    auto *label = w.findChild<QLabel *>(QStringLiteral("poemHeader"));
    // Without the label the result is empty, so a caller's contains() fails as a check instead of
    // the test crashing.
    return label ? label->text() : QString();
}

} // namespace

void TestPage::initTestCase()
{
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    // A failure here keeps Qt Test from running the test functions, so init can dereference db.
    QVERIFY(db->isOpen());
}

void TestPage::init()
{
    Fixture::reset(*db);
    // The title and the text are in traditional characters, so that 原文 and 简体 give different
    // results in the header test.
    Fixture::poem(*db, 1, "C", "唐", "0001", "李白", "0000", "靜夜思", poemText, memoText);
    Fixture::poem(*db, 2, "A", "先秦", "0001", "诗经", "0000", "关雎", "关关雎鸠，在河之洲。");
    Fixture::poem(*db, 3, "F", "元", "0001", "高明《蔡伯喈琵琶记》", "0000", "副末开场",
                  "秋灯明翠幕，");
    // This poet gets no biography row of his own, which is what the "a poet" row of the
    // biographies test needs.
    Fixture::poem(*db, 4, "E", "宋", "0001", "陆游", "0000", "示儿", "死去元知万事空，");
    Fixture::biography(*db, "C", "0001", "李白，字太白。");
    Fixture::biography(*db, "O", "0023", Fixture::biographyTemplate());
    // The reader opens at the newest history entry. Tests that choose no poem rely on this one to
    // find 靜夜思 on the page.
    Fixture::historyEntry(*db, "C", "0001", "0000", QDateTime::currentDateTime());
    Fixture::ready(*db);
}

void TestPage::cleanup()
{
    // Runs after a failed check too, since that only returns early from the test function.
    reset();
}

void TestPage::pageInPlaceOfThePane()
{
    LumoWidget w(connectReader());
    w.initialize();
    w.resize(900, 600);
    w.show();
    PoemPage *page = pageOf(w);
    QVERIFY(page);
    auto *poemEdit = w.findChild<QTextEdit *>(QStringLiteral("Poem"));
    QVERIFY(page->isVisible());
    QVERIFY(!poemEdit->isVisible());
    // The pane behind the page holds the stored text, as before.
    QCOMPARE(poemEdit->toPlainText(), poemText);
    QCOMPARE(page->text(), poemText);
    // At this width no line is wrapped: one laid-out line for each stored line, two in all.
    QCOMPARE(page->layout().lines(), poemText.split('\n'));
    QVERIFY(headerOf(w).contains(QStringLiteral("靜夜思")));
    QVERIFY(headerOf(w).contains(QStringLiteral("〔唐〕李白")));
}

void TestPage::header_data()
{
    QTest::addColumn<DisplayScript::Script>("script");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Whether the page should take the serif family for simplified characters; of the three
    // scripts only 简体 does.
    QTest::addColumn<bool>("simplifiedSerif");
    QTest::newRow("原文") << DisplayScript::Stored << "靜夜思" << poemText << false;
    QTest::newRow("简体") << DisplayScript::Simplified << "静夜思"
                          << "床前明月光，疑是地上霜。\n举头望明月，低头思故乡。" << true;
    QTest::newRow("繁體") << DisplayScript::Traditional << "靜夜思"
                          << "牀前明月光，疑是地上霜。\n舉頭望明月，低頭思故鄉。" << false;
}

void TestPage::header()
{
    QFETCH(DisplayScript::Script, script);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, simplifiedSerif);
    LumoWidget w(connectReader());
    w.initialize();
    if (script != DisplayScript::Stored) {
        // Only the converted scripts need OpenCC; the 原文 row runs without it.
        if (!w.displayScript()->isAvailable(script))
            QSKIP("OpenCC's data is not installed");
        QVERIFY(w.displayScript()->setScript(script));
    }
    QVERIFY2(headerOf(w).contains(title), qPrintable(headerOf(w)));
    QVERIFY(headerOf(w).contains(QStringLiteral("〔唐〕李白")));
    PoemPage *page = pageOf(w);
    // 繁體 may write 床 as 牀: the page holds what the pane holds.
    auto *poemEdit = w.findChild<QTextEdit *>(QStringLiteral("Poem"));
    QCOMPARE(page->text(), poemEdit->toPlainText());
    QCOMPARE(page->text().split('\n').size(), text.split('\n').size());
    // The first character is left out because 床 and 牀 are both accepted there; the rest must match
    // exactly.
    QCOMPARE(page->text().mid(1), text.mid(1));
    const QString serif = PageStyle::serifFamily(simplifiedSerif, w.font().family());
    QCOMPARE(page->layout().font().family(), serif);
}

void TestPage::notes()
{
    LumoWidget w(connectReader());
    w.initialize();
    auto *memo = w.findChild<QTextEdit *>(QStringLiteral("Memo"));
    // Formats only: the pane's text is the stored memo, character for character.
    QCOMPARE(memo->toPlainText(), memoText);
    QVERIFY(!memo->document()->isModified());
    const QTextBlock notesHead = memo->document()->findBlockByNumber(1);
    QTextCursor at(notesHead);
    at.setPosition(notesHead.position() + 1);
    // A cursor reports the format of the character before it. Position +1 therefore reads 注, in
    // the bold head, and +5 reads the full stop after the 1, which must no longer be bold.
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    at.setPosition(notesHead.position() + 5);
    QVERIFY(at.charFormat().fontWeight() != QFont::Bold);
    const QTextBlock item = notesHead.next();
    // A negative first-line indent with a positive left margin is a hanging indent: the item's
    // number stands out to the left of its wrapped lines.
    QVERIFY(item.blockFormat().textIndent() < 0);
    QVERIFY(item.blockFormat().leftMargin() > 0);
    // The same text again (another level of the same choice) leaves it formatted.
    w.recordFirst();
    w.recordNumberChosen(1);
    QCOMPARE(memo->toPlainText(), memoText);
    // Setting a pane's text drops its block formats, so equal text alone would not show that the
    // formatting is still there.
    QCOMPARE(QTextCursor(memo->document()->findBlockByNumber(2)).blockFormat().textIndent(),
             item.blockFormat().textIndent());
}

void TestPage::biographies_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("biography");
    // The poet has no stored biography and gets the template filled in with his name; the other
    // two are books, whose text comes from CollectionFacts.
    QTest::newRow("a poet") << 4 << Fixture::templateFor(QStringLiteral("陆游"));
    QTest::newRow("诗经") << 2 << CollectionFacts::bookBiography(QStringLiteral("诗经"));
    QTest::newRow("a play") << 3
                            << CollectionFacts::bookBiography(
                                   QStringLiteral("高明《蔡伯喈琵琶记》"));
}

void TestPage::biographies()
{
    QFETCH(int, number);
    QFETCH(QString, biography);
    LumoWidget w(connectReader());
    w.initialize();
    w.recordNumberChosen(number);
    QCOMPARE(Fixture::pane(w, "Poet"), biography);
    // The text for a book must not call it a 诗人; only the poet's row, number 4, may contain the
    // word.
    QVERIFY(!biography.contains(QStringLiteral("诗人")) || number == 4);
    // A book that CollectionFacts does not know falls back to the general template.
    QCOMPARE(CollectionFacts::bookBiography(QStringLiteral("某某")),
             CollectionFacts::bookTemplateText());
}

void TestPage::anonymousBiography_data()
{
    QTest::addColumn<QString>("poet");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("biography");
    // 不詳 is no one's name: not the template's "不詳的生平事蹟".
    for (const char *name :
         {"不詳", "不详", "無名氏", "无名氏", "佚名", "闕名", "阙名", "失名", "未詳"})
        QTest::newRow(name) << QString::fromUtf8(name) << QString()
                            << CollectionFacts::anonymousBiography();
    QTest::newRow("a biography of its own") << "無名氏"
                                            << "無傳。"
                                            << "無傳。";
    QTest::newRow("a name that holds one")
        << "不詳子" << QString() << Fixture::templateFor(QStringLiteral("不詳子"));
}

void TestPage::anonymousBiography()
{
    QFETCH(QString, poet);
    QFETCH(QString, own);
    QFETCH(QString, biography);
    QCOMPARE(CollectionFacts::anonymousBiography(), QStringLiteral("作者不详。"));
    Fixture::poem(*db, 5, "C", "唐", "0002", poet, "0000", "无题", "住在绿池边，朝朝学采莲。");
    if (!own.isEmpty())
        Fixture::biography(*db, "C", "0002", own);
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    w.recordNumberChosen(5);
    QCOMPARE(Fixture::pane(w, "Poet"), biography);
}

void TestPage::repeatsListed()
{
    // 靜夜思 again under another title and poet (重出), as the import links them.
    Fixture::poem(*db, 5, "C", "唐", "0002", "无名氏", "0000", "夜思", poemText);
    db->exec(QStringLiteral("INSERT INTO repeat_poem (id, dynastyno, poetno, poemno, grp, entry, "
                            "corpus, others) VALUES (1, 'C', '0001', '0000', 1, 0, '全唐诗', 1), "
                            "(5, 'C', '0002', '0000', 1, 1, '千家诗', 1)"));
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    w.recordNumberChosen(1);
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(Fixture::core(w).repeats().size(), 1);
    QCOMPARE(Fixture::core(w).repeats().first().corpus, QStringLiteral("千家诗"));
    auto *memo = w.findChild<QTextEdit *>(QStringLiteral("Memo"));
    QVERIFY(memo);
    // After the notes, as they were.
    QVERIFY(memo->toPlainText().startsWith(memoText));
    QVERIFY2(memo->toPlainText().endsWith(QStringLiteral("\n重出：夜思（无名氏，千家诗）")),
             qPrintable(memo->toPlainText()));
    // A click on the title opens it, as a search's hit is opened.
    const QTextCursor title = memo->document()->find(QStringLiteral("夜思"));
    QVERIFY(!title.isNull());
    QTextCursor inside(memo->document());
    inside.setPosition(title.selectionStart() + 1);
    const QPoint at = memo->cursorRect(inside).center();
    QVERIFY(!memo->anchorAt(at).isEmpty());
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(Fixture::box(w, "caption")->currentText(), QStringLiteral("夜思"));
    QCOMPARE(Fixture::box(w, "poet")->currentText(), QStringLiteral("无名氏"));
    QCOMPARE(Fixture::core(w).runningNumber(), 5);
    // Which lists the first in its turn.
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral("\n重出：靜夜思（李白，全唐诗）")));
    // A poem of none lists none.
    w.recordNumberChosen(2);
    QVERIFY(!memo->toPlainText().contains(QStringLiteral("重出")));
}

void TestPage::marks()
{
    LumoWidget w(connectReader());
    w.initialize();
    Fixture::core(w).showFound(1, {QStringLiteral("明月")});
    PoemPage *page = pageOf(w);
    const QList<SearchText::Span> expected{{2, 2}, {16, 2}};
    QCOMPARE(page->markedSpans(), expected);
    w.recordNumberChosen(2);
    QVERIFY(page->markedSpans().isEmpty());
}

void TestPage::editAndExport()
{
    build();
    QAction *edit = entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("编辑诗文"));
    QVERIFY(edit);
    QVERIFY(edit->isCheckable());
    QVERIFY(!edit->isChecked());
    window->show();
    PoemPage *page = pageOf(*browser);
    auto *poemEdit = browser->findChild<QTextEdit *>(QStringLiteral("Poem"));
    QVERIFY(page->isVisible());

    edit->trigger();
    QVERIFY(view()->isEditing());
    QVERIFY(poemEdit->isVisible());
    QVERIFY(!page->isVisible());
    poemEdit->moveCursor(QTextCursor::End);
    poemEdit->insertPlainText(QStringLiteral("（改）"));
    // Export writes what the pane holds.
    QVERIFY(exporter()->exportText().startsWith(poemText + QStringLiteral("（改）\n")));

    edit->trigger();
    QVERIFY(!view()->isEditing());
    QVERIFY(page->isVisible());
    QVERIFY(!poemEdit->isVisible());
    QCOMPARE(page->text(), poemText);
}

void TestPage::copy()
{
    LumoWidget w(connectReader());
    w.initialize();
    w.show();
    // Key sequences reach a widget's shortcuts only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    PoemPage *page = pageOf(w);
    page->setFocus();
    // Emptied first, so that text left by an earlier copy cannot satisfy the check. Nothing is
    // selected: the whole poem is expected.
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(page, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), poemText);
}

void TestPage::longPoem()
{
    QString longText;
    // Each line is 12 characters and a line break, so 最後 starts at offset 199 × 13 = 2587, far
    // below the first screen.
    for (int i = 0; i < 199; ++i)
        longText += QStringLiteral("明月几时有，把酒问青天。\n");
    Fixture::poem(*db, 5, "E", "宋", "0001", "陆游", "0001", "长",
                  longText + QStringLiteral("最後一句，在此。"));
    // Called again because the poem was added after init had already made the tables ready.
    Fixture::ready(*db);
}

void TestPage::wheel()
{
    longPoem();
    const std::unique_ptr<LumoWidget> shownWidget = shown();
    QVERIFY(shownWidget);
    LumoWidget &w = *shownWidget;
    w.recordNumberChosen(5);
    PoemPage *page = pageOf(w);
    auto send = [&](int delta, Qt::KeyboardModifiers modifiers) {
        turnWheel(page, delta, modifiers);
    };
    // Without Ctrl the page scrolls; with it, the text grows as the panes' does.
    send(-120, Qt::NoModifier);
    QVERIFY(page->verticalScrollBar()->value() > 0);
    const double before = page->layout().font().pointSizeF();
    send(60, Qt::ControlModifier);
    QCOMPARE(Fixture::view(w)->zoomStep(), 0);
    send(60, Qt::ControlModifier);
    QCOMPARE(Fixture::view(w)->zoomStep(), 1);
    QVERIFY(page->layout().font().pointSizeF() > before);
}

void TestPage::markInView()
{
    longPoem();
    const std::unique_ptr<LumoWidget> shownWidget = shown();
    QVERIFY(shownWidget);
    LumoWidget &w = *shownWidget;
    PoemPage *page = pageOf(w);
    w.recordNumberChosen(5);
    QCOMPARE(page->verticalScrollBar()->value(), 0);
    // A word found at the end of a long poem is scrolled into view.
    Fixture::core(w).showFound(5, SearchText::words(QStringLiteral("最後")));
    const QList<QRectF> boxes = page->layout().boxes(page->markedSpans().value(0).start, 2);
    QCOMPARE(boxes.size(), 2);
    const int scrolled = page->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    const QRect inView(QPoint(0, scrolled), page->viewport()->size());
    QVERIFY(inView.contains(
        QPoint(int(boxes.first().center().x()),
               int(boxes.first().center().y()) + page->header()->geometry().bottom())));
}

void TestPage::downThePage()
{
    const std::unique_ptr<LumoWidget> shownWidget = shown();
    QVERIFY(shownWidget);
    LumoWidget &w = *shownWidget;
    auto *down = w.findChild<VerticalPage *>(QStringLiteral("verticalPage"));
    QVERIFY(down);
    QVERIFY(!down->isVisible());
    Fixture::view(w)->setVertical(true);
    QVERIFY(down->isVisible());
    QVERIFY(!pageOf(w)->isVisible());
    QCOMPARE(down->text(), poemText);
    const VerticalLayout &laid = down->layout();
    QCOMPARE(laid.title(), QStringLiteral("靜夜思"));
    QCOMPARE(laid.byLine(), QStringLiteral("〔唐〕李白"));
    QCOMPARE(laid.columns().first().part, VerticalLayout::Part::Title);
    // The script and the searched words apply as across the page.
    w.displayScript()->setScript(DisplayScript::Simplified);
    QCOMPARE(down->layout().title(), QStringLiteral("静夜思"));
    QVERIFY(down->text().startsWith(QStringLiteral("床前明月光，疑是地上霜。\n举头")));
    Fixture::core(w).showFound(1, {QStringLiteral("明月")});
    const QList<SearchText::Span> expected{{2, 2}, {16, 2}};
    QCOMPARE(down->markedSpans(), expected);
    // Ctrl+C copies the poem's text.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    down->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(down, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), down->text());
    // Back across: the page across shows the poem, as it was.
    Fixture::view(w)->setVertical(false);
    QVERIFY(pageOf(w)->isVisible());
    QCOMPARE(pageOf(w)->text(), down->text());
}

void TestPage::downThePageScrollsSideways()
{
    longPoem();
    const std::unique_ptr<LumoWidget> shownWidget = shown();
    QVERIFY(shownWidget);
    LumoWidget &w = *shownWidget;
    Fixture::view(w)->setVertical(true);
    w.recordNumberChosen(5);
    auto *down = w.findChild<VerticalPage *>(QStringLiteral("verticalPage"));
    QScrollBar *bar = down->horizontalScrollBar();
    // It opens on its first, rightmost column.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    const QRectF first = down->layout().columns().first().box;
    QVERIFY(first.right() > bar->value()
            && first.right() <= bar->value() + down->viewport()->width());
    auto send = [&](int delta, Qt::KeyboardModifiers modifiers) {
        turnWheel(down, delta, modifiers);
    };
    // The wheel turned towards the reader reads on, to the left.
    send(-120, Qt::NoModifier);
    QVERIFY(bar->value() < bar->maximum());
    QCOMPARE(down->verticalScrollBar()->value(), 0);
    const double before = down->layout().font(VerticalLayout::Part::Text).pointSizeF();
    send(120, Qt::ControlModifier);
    QCOMPARE(Fixture::view(w)->zoomStep(), 1);
    QVERIFY(down->layout().font(VerticalLayout::Part::Text).pointSizeF() > before);
    // Another poem opens on its first column again.
    w.recordNumberChosen(1);
    w.recordNumberChosen(5);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestPage::sheetsAsShown()
{
    LumoWidget w(connectReader());
    w.initialize();
    Fixture::view(w)->setVertical(true);
    Fixture::core(w).showFound(1, {QStringLiteral("明月")});
    // A handout with the search's marks and the tag list asked for: the page as shown.
    HandoutOptions asShown;
    asShown.searchMarks = true;
    asShown.tags = true;
    PoemSheets::Poem sheets = Fixture::view(w)->sheets(asShown);
    QCOMPARE(sheets.title, QStringLiteral("靜夜思"));
    QCOMPARE(sheets.byLine, QStringLiteral("〔唐〕李白"));
    QCOMPARE(sheets.text, poemText);
    QVERIFY(sheets.vertical);
    QCOMPARE(sheets.marks.size(), 2);
    QCOMPARE(sheets.biography, QStringLiteral("李白，字太白。"));
    // The notes as the pane shows them: the 平仄 block hidden while the tones are marked.
    QVERIFY(Fixture::view(w)->toneMarksShown());
    QVERIFY(!sheets.tones.isEmpty());
    QVERIFY(sheets.notes.startsWith(QStringLiteral("标签：思乡")));
    QVERIFY(!sheets.notes.contains(QStringLiteral("平仄：")));
    Fixture::view(w)->setToneMarksShown(false);
    sheets = Fixture::view(w)->sheets(asShown);
    QVERIFY(sheets.tones.isEmpty());
    QVERIFY(sheets.notes.contains(QStringLiteral("平仄：平平仄仄平")));
    // As a handout opens at first: no search marks, no tag list, on one sheet.
    Fixture::view(w)->setToneMarksShown(true);
    sheets = Fixture::view(w)->sheets();
    QVERIFY(sheets.marks.isEmpty());
    QVERIFY(!sheets.tones.isEmpty());
    QVERIFY(sheets.onePage);
    QCOMPARE(sheets.notes, QStringLiteral("注释：1.床--井栏\n2.疑--好像"));
    // What was left out stays out.
    HandoutOptions bare;
    bare.toneMarks = bare.explanation = bare.annotations = bare.anthologies = false;
    bare.biography = bare.onePage = false;
    sheets = Fixture::view(w)->sheets(bare);
    QVERIFY(sheets.tones.isEmpty());
    QVERIFY(sheets.notes.isEmpty());
    QVERIFY(sheets.biography.isEmpty());
    QVERIFY(!sheets.onePage);
    QCOMPARE(sheets.text, poemText);
}

// 查看 → 底本: the anthology's text on the page, in the print and the PDF, its tone marks
// from the readings alone, the collection's text listed in the notes; the poem pane and
// the text export keep the collection's text; a row of the concordance puts it back.
void TestPage::baseText()
{
    const QString mengxue = QStringLiteral("床前看月光，疑是地上霜。\n舉頭望山月，低頭思故鄉。");
    const QString quantangshi =
        QStringLiteral("牀前明月光，疑是地上霜。\n舉頭望明月，低頭思故鄉。");
    const struct
    {
        int seq;
        const char *source, *title;
        QString text;
    } texts[] = {
        {0, "唐诗三百首（全唐诗本）", "靜夜思", quantangshi},
        {1, "唐诗三百首（蒙学本）", "静夜思", mengxue},
        // The poem's own text but for its punctuation: never listed.
        {2, "千家诗", "夜思", QStringLiteral("床前明月光疑是地上霜\n舉頭望明月 低頭思故鄉")},
    };
    for (const auto &t : texts)
        db->exec(
            QStringLiteral("INSERT INTO anthology_text VALUES ('C', '0001', '0000', ?, ?, ?, ?)"),
            {t.seq, QString::fromUtf8(t.source), QString::fromUtf8(t.title), t.text});
    LumoWidget w(connectReader());
    w.initialize();
    PoemView *view = Fixture::view(w);
    PoemPage *page = pageOf(w);
    const auto notes = [&w] { return w.findChild<QTextEdit *>("Memo")->toPlainText(); };

    QCOMPARE(view->baseText(), BaseText::Choice::Corpus);
    QCOMPARE(page->text(), poemText);
    QVERIFY(!headerOf(w).contains(QStringLiteral("据《")));
    QVERIFY(notes().contains(QStringLiteral("见《唐诗三百首（蒙学本）》：静夜思")));
    QVERIFY(notes().contains(QStringLiteral("见《唐诗三百首（全唐诗本）》：靜夜思")));
    QVERIFY(!notes().contains(QStringLiteral("千家诗》")));

    view->setBaseText(BaseText::Choice::Anthology);
    QCOMPARE(view->shownAnthology(), 1);
    QCOMPARE(page->text(), mengxue);
    QVERIFY(headerOf(w).contains(QStringLiteral("静夜思")));
    QVERIFY(headerOf(w).contains(QStringLiteral("据《唐诗三百首（蒙学本）》")));
    QVERIFY(notes().contains(QStringLiteral("见《全集本》：靜夜思")));
    QVERIFY(notes().contains(QStringLiteral("见《唐诗三百首（全唐诗本）》")));
    QVERIFY(!notes().contains(QStringLiteral("见《唐诗三百首（蒙学本）》")));
    QVERIFY(!notes().contains(QStringLiteral("千家诗》")));
    // The marks are the anthology text's, by the readings alone: the notes' pattern is
    // the collection's text's.
    const QList<CharMark> tones = page->toneMarks();
    QCOMPARE(tones.size(), 20);
    for (const CharMark &m : tones) {
        QVERIFY(m.source != CharMark::Source::Strains);
        QCOMPARE(QString::fromUcs4(&m.character, 1), mengxue.mid(m.offset, 1));
    }
    // On paper the same; the pane and the export keep the collection's text.
    const PoemSheets::Poem sheets = view->sheets();
    QCOMPARE(sheets.text, mengxue);
    QCOMPARE(sheets.title, QStringLiteral("静夜思"));
    QCOMPARE(sheets.byLine, QStringLiteral("〔唐〕李白　据《唐诗三百首（蒙学本）》"));
    QVERIFY(sheets.notes.contains(QStringLiteral("见《全集本》：靜夜思\n") + poemText));
    QCOMPARE(w.findChild<QTextEdit *>("Poem")->toPlainText(), poemText);
    QVERIFY(Fixture::exporter(w)->exportText().startsWith(poemText + "\n"));
    QVERIFY(view->handoutText().startsWith(
        QStringLiteral("静夜思\n〔唐〕李白\n据《唐诗三百首（蒙学本）》\n\n") + mengxue + "\n\n"));
    // Down the page too.
    view->setVertical(true);
    QCOMPARE(w.findChild<VerticalPage *>()->text(), mengxue);
    view->setVertical(false);

    // A row of the concordance marks a place of the collection's text: that text comes
    // back for this poem, and the anthology's with the next showing.
    Fixture::core(w).showFound(1, {QStringLiteral("明月")}, 1);
    QCOMPARE(view->shownAnthology(), -1);
    QCOMPARE(page->text(), poemText);
    QCOMPARE(page->markedSpans(), (QList<SearchText::Span>{{16, 2}}));
    QVERIFY(!headerOf(w).contains(QStringLiteral("据《")));
    QVERIFY(!page->toneMarks().isEmpty());
    QCOMPARE(page->toneMarks().first().offset, 0);
    w.recordNumberChosen(2);
    w.recordNumberChosen(1);
    QCOMPARE(page->text(), mengxue);

    view->setBaseText(BaseText::Choice::Corpus);
    QCOMPARE(page->text(), poemText);
    QVERIFY(notes().contains(QStringLiteral("见《唐诗三百首（蒙学本）》：静夜思")));
    // A poem without a text of its own in an anthology shows its own under either choice.
    view->setBaseText(BaseText::Choice::Anthology);
    w.recordNumberChosen(2);
    QCOMPARE(page->text(), QStringLiteral("关关雎鸠，在河之洲。"));
    QCOMPARE(view->shownAnthology(), -1);
}

// Creates the application object before the test object, as widgets require, and then runs the
// private slots in the order of their declaration.
QTEST_MAIN(TestPage)
#include "tst_page.moc"
