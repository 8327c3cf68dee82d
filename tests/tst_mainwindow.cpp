/*
 * Drives the complete main window over a small database and checks what its menus, tool bar,
 * status bar and dialogs do to the browser, the tables and the screen. QtTest calls init() before
 * a test row and cleanup() after it: init() refills the shared TestDb and has the fixture build a
 * new window, and cleanup() drops that window, so rows start from the same data. Modal dialogs are
 * opened and closed inside the call that triggers them, so an answering object has to exist before
 * the trigger. Results are then read from signal spies, from the widgets and by SQL.
 */
#include "browser/LumoWidget.h"
#include "deskui/VerseDesk.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/ManualDialog.h"
#include "mainwindow/EmptyNotice.h"
#include "mainwindow/LumoMainWindow.h"
#include "mainwindow/StatusLabels.h"
#include "tests/ModalAnswer.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <memory>

// The main window over a connected browser on a tiny catalogue: 李白 with three poems,
// two of them of one title, two history entries and one bookmark.
namespace {

// The import's progress stays up until the import has ended, which on a busy machine takes
// longer than a question is given.
constexpr int importPatienceMs = 60000;

} // namespace

// The private slots are run by QtTest in the order of their declaration, and a slot ending in
// _data supplies the rows for the one it is named after. QObject has to stay the first base, since
// moc requires it; the fixture is inherited privately, only to lend its window, browser and lookup
// helpers. The window lasts for one row, while the members at the end last for the whole run.
class TestMainWindow : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fonts_data();
    void fonts();
    void menus_data();
    void menus();
    void accelerators_data();
    void accelerators();
    void toolBar();
    void actionsReachBrowser_data();
    void actionsReachBrowser();
    void enableSignals_data();
    void enableSignals();
    void statusTexts_data();
    void statusTexts();
    void statusOrder();
    void aboutBoxes_data();
    void aboutBoxes();
    void bookmarkMenu();
    void manyBookmarks();
    void bookmarkIdentity();
    void bookmarkCommandsSelectNothing();
    void bookmarkAddSays();
    void clearOffersUndo_data();
    void clearOffersUndo();
    void historyDialog();
    void manual();
    void verseDesk();
    void deskKeepsItsDrafts();
    void firstHelp_data();
    void firstHelp();
    void emptyNotice_data();
    void emptyNotice();
    void importThroughDialog();
    void collectionThroughDialog();

private:
    // Null until initTestCase() creates it, so that a database that doesn't open is a failed check
    // there. It outlives the windows built on it, because cleanup() takes them down row by row.
    std::unique_ptr<TestDb> db;
    // The drafts' state folder, this program's own.
    QTemporaryDir state;
};

namespace {

// Answers the modal dialogs: notes what the first one was, types a number into a number
// dialog and accepts it, cancels anything else.
class DialogAnswer
{
public:
    // The number matters to a QInputDialog alone; other dialogs are cancelled whatever it is. The
    // lambda holds this, so the object must stay where it was constructed for as long as it
    // answers.
    explicit DialogAnswer(int number = 0)
        : answer([this, number](QDialog *dialog, bool first) {
              // ModalAnswer passes first as true once for a dialog, so a second dialog would bring
              // it again. The empty className is what limits the notes to the first dialog; the
              // later ones are answered but not recorded.
              if (first && className.isEmpty()) {
                  className = QString::fromLatin1(dialog->metaObject()->className());
                  title = dialog->windowTitle();
                  if (auto *box = qobject_cast<QMessageBox *>(dialog))
                      text = box->text();
              }
              if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
                  // The value goes in before accept(), because accepting ends the dialog and hands
                  // its value to the code that opened it.
                  input->setIntValue(number);
                  input->accept();
              } else {
                  // Cancelling leaves the data as it was, which the tests rely on: the bookmark
                  // table still has its one row after 修改书签, and no import starts from the empty
                  // notice.
                  dialog->reject();
              }
          })
    {
    }

    // These three stay empty when no dialog came up, so comparing className with an empty string
    // checks that the command ran without asking. text is filled for a message box only.
    QString className;
    QString title;
    QString text;

private:
    // Declared after the strings its callback writes to: members are constructed in this order and
    // destroyed in reverse, so the strings exist for as long as an answer can arrive.
    ModalAnswer answer;
};

// Picks an entry the way a user does: open the menu, click the entry.
void choose(QMenu *menu, QAction *entry)
{
    // The menu must be on screen before the click, since the click is aimed at the middle of the
    // entry's rectangle in the laid out menu. The checks here return from this function alone;
    // after a failure the calling test is marked as failed but runs on.
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace

// Runs once, before the first init(). A check that fails here makes QtTest skip the test
// functions, so they can count on an open database and on private settings and state folders. The
// environment is set here because init() builds windows right afterwards.
void TestMainWindow::initTestCase()
{
    qputenv("LUMO_RANDOM_SEED", "7");
    // Quitting saves the window's settings: into a folder of this program's own.
    QVERIFY(ownSettings());
    // Checked before the path is used: a temporary folder that could not be created has no usable
    // path to export.
    QVERIFY(state.isValid());
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

// Called once for a row, not once for a test function, so a row that clears or imports tables
// can't affect the next. The order matters: the data goes in first and the window is built last,
// because it reads poems, history and bookmarks while it opens.
void TestMainWindow::init()
{
    db->clear();
    const QString tsc =
        QStringLiteral("INSERT INTO tsc (id, dynastyno, dynasty, poetno, poet, poemno, caption) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString poem = QStringLiteral(
        "INSERT INTO poem (id, dynastyno, poetno, poemno, content, memo) VALUES (?, ?, ?, ?, ?, ?)");
    const QStringList captions{QStringLiteral("静夜思"), QStringLiteral("月下独酌"),
                               QStringLiteral("月下独酌")};
    // Gives ids 1 to 3 with poem numbers 0001 to 0003; the fixed three zeros make four digits only
    // up to nine poems. Poems 2 and 3 share the title 月下独酌 and so the same content, 月下独酌的诗句, which
    // is why their bookmarks later show identical texts.
    for (int i = 0; i < captions.size(); ++i) {
        const QString no = QStringLiteral("000%1").arg(i + 1);
        db->exec(tsc, {i + 1, "T", "唐", "0001", "李白", no, captions.at(i)});
        db->exec(poem,
                 {i + 1, "T", "0001", no, captions.at(i) + QStringLiteral("的诗句"),
                  QStringLiteral("注")});
    }
    db->exec(QStringLiteral("INSERT INTO poet (dynastyno, poetno, content) VALUES (?, ?, ?)"),
             {"T", "0001", "李白，字太白。"});
    const QString history = QStringLiteral(
        "INSERT INTO history (dynastyno, poetno, poemno, history) VALUES (?, ?, ?, ?)");
    // Poem 1 was read on the first day and poem 2 on the second, so poem 2 is the newest entry and
    // the one on show when the window opens. The bookmark below is for poem 3, so the poem on show
    // starts without one. Many expected numbers further down rest on these two choices.
    db->exec(history, {"T", "0001", "0001", QDateTime(QDate(2026, 1, 1), QTime(10, 0))});
    db->exec(history, {"T", "0001", "0002", QDateTime(QDate(2026, 1, 2), QTime(10, 0))});
    db->exec(QStringLiteral("INSERT INTO bookmark (dynastyno, poetno, poemno) VALUES (?, ?, ?)"),
             {"T", "0001", "0003"});

    // Nothing to read yet: the window offers the import.
    const QByteArray test(QTest::currentTestFunction());
    // The function names and the row tag are compared as strings. Renaming a test or its row
    // without changing these conditions would leave the three poems or the history in place, and
    // that test would then run on the wrong data.
    if ((test == "emptyNotice" && QByteArray(QTest::currentDataTag()) == "empty")
        || test == "importThroughDialog")
        db->clear();
    // A first run: nothing read yet.
    if (test == "firstHelp")
        db->exec(QStringLiteral("DELETE FROM history"));
    // fonts() changes the application font first and builds the window itself, because the
    // enlarged sizes are worked out from the font in force at that moment.
    if (test != "fonts")
        build();
}

// QtTest calls this after a failed row too, so a check that left its test early doesn't leave its
// window behind for the next row.
void TestMainWindow::cleanup()
{
    reset();
}

void TestMainWindow::fonts_data()
{
    QTest::addColumn<int>("parent");
    QTest::addColumn<int>("enlarged");
    // Both pairs fit a factor of 1.4 with the fraction dropped. 9 gives 12.6 and so 12; 45 gives a
    // floating-point value a hair under 63 and so 62. Rounding to the nearest number would give 13
    // and 63, so either row would show the difference.
    QTest::newRow("9 points") << 9 << 12;
    QTest::newRow("45 points, just below 63") << 45 << 62;
}

void TestMainWindow::fonts()
{
    QFETCH(int, parent);
    QFETCH(int, enlarged);

    // The font belongs to the whole application, so it is put back straight after build() and
    // before the first check: a failing check returns at once and would leave the changed size to
    // the tests that follow. The sizes compared below must therefore be set on the widgets
    // themselves, not taken from the application.
    const QFont saved = QApplication::font();
    QFont font = saved;
    font.setPointSize(parent);
    QApplication::setFont(font);
    build();
    QApplication::setFont(saved);

    QCOMPARE(browser->font().pointSize(), enlarged);
    // Combo boxes and text panes are looked up by object name, so these names are part of what the
    // browser has to keep. QVERIFY2 prints the name that is missing, which the loop would
    // otherwise hide.
    for (const char *name : {"dynasty", "poet", "caption"}) {
        auto *box = browser->findChild<QComboBox *>(QLatin1String(name));
        QVERIFY2(box, name);
        QCOMPARE(box->font().pointSize(), enlarged);
    }
    for (const char *name : {"Poem", "Memo", "Poet"}) {
        auto *pane = browser->findChild<QTextEdit *>(QLatin1String(name));
        QVERIFY2(pane, name);
        QCOMPARE(pane->font().pointSize(), enlarged);
    }
}

// position is the menu's place in the menu bar. entries and tips run in parallel, one item for
// each action: a separator is "-" in the first list and an empty string in the second, and an
// entry without a status tip is empty there too. A new menu entry needs a line in both lists at
// the same index.
void TestMainWindow::menus_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("tips");

    QTest::newRow("system") << 0 << "系统(&S)"
                            << QStringList{"导入诗库…", "重建搜索索引…", "-", "导出(&E)",
                                           "打印(&P)…", "导出为 PDF…",   "-", "退出(&Q)"}
                            << QStringList{"导入 chinese-poetry 诗库",
                                           "从诗库重新建立搜索索引",
                                           "",
                                           "导出到文件",
                                           "打印诗页、注释与作者简介",
                                           "把诗页、注释与作者简介存为 PDF 文件",
                                           "",
                                           ""};
    QTest::newRow("record") << 1 << "记录(&R)"
                            << QStringList{"第一首(&F)", "上一首(&P)", "下一首(&N)", "最后一首(&L)",
                                           "-",          "乱翻书",     "第...首"}
                            << QStringList{"第一首记录", "上一首记录", "下一首记录", "最后一首记录",
                                           "",           "乱翻书",     "第...首"};
    QTest::newRow("history") << 2 << "历史(&I)"
                             << QStringList{"上一首(&P)", "下一首(&N)", "阅读记录…", "-",
                                            "清空历史记录(&C)"}
                             << QStringList{"上一首历史记录", "下一首历史记录",
                                            "按时间列出读过的作品，最近的在前", "", "清空历史记录"};
    // The stored bookmark was announced by initialize() and is in the menu already; its
    // title stands twice in 李白's list, so its first clause follows it.
    QTest::newRow("bookmark") << 3 << "书签(&B)"
                              << QStringList{"添加书签(&A)", "修改书签(&M)", "清空书签(&C)", "-",
                                             "唐-李白-月下独酌（月下独酌的诗句）"}
                              << QStringList{"添加书签", "修改书签", "清空书签", "", ""};
    // No lists in a database whose import wrote none.
    QTest::newRow("selection") << 4 << "选本(&A)" << QStringList{"没有选本"} << QStringList{""};
    QTest::newRow("view")
        << 5 << "查看(&V)"
        << QStringList{"原文",     "简体",  "繁體",     "-",        "放大",     "缩小",
                       "原始大小", "-",     "横排",     "竖排",     "底本",     "-",
                       "编辑诗文", "批注…", "-",        "标注平仄", "标注拼音", "平仄图例…",
                       "词谱…",    "-",     "用例(&U)", "-",        "朗读"}
        << QStringList{"按诗库原文显示",
                       "以简体字显示",
                       "以繁體字顯示",
                       "",
                       "放大三栏文字",
                       "缩小三栏文字",
                       "三栏文字恢复原始大小",
                       "",
                       "诗页横排，从左到右",
                       "诗页竖排，从上到下、从右到左",
                       "诗页、打印与 PDF 用全集本还是选本的诗文",
                       "",
                       "在诗页的位置显示可编辑的诗文",
                       "为这首作品写下自己的批注",
                       "",
                       "在诗页每字之下标注平仄、韵脚，并检查近体诗的格律",
                       "在诗页每字之上（竖排时在其右）标注拼音，近体诗依格律取律读",
                       "诗页所标平仄各记号的含义",
                       "词调的各体、平仄与韵脚，由诗库中同调之词统计而得",
                       "",
                       "当前搜索的首个词在全部作品中的用例：按朝代、诗人统计，逐条列出上下文",
                       "",
                       "逐行朗读诗页上的诗，标出正读的一行；再按一次、换一首诗或按 Esc 停止"};
    QTest::newRow("tools") << 6 << "工具(&T)" << QStringList{"格律检测…"}
                           << QStringList{
                                  "检测自己写的诗词：平仄、韵脚与格律，对照诗库中同体、同调之作"};
    QTest::newRow("help") << 7 << "帮助(&H)"
                          << QStringList{"使用说明(&M)", "关于(&A)", "关于Qt(&Q)"}
                          << QStringList{"", "", ""};
}

void TestMainWindow::menus()
{
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, tips);

    const QList<QAction *> bar = window->menuBar()->actions();
    // The count comes before at(position), which must not be given an index outside the list. A
    // ninth menu would fail all the rows, not just its own.
    QCOMPARE(bar.size(), 8);
    QCOMPARE(bar.at(position)->text(), title);
    QStringList gotEntries, gotTips;
    // The texts are collected first and compared as whole lists afterwards, so a missing, added or
    // moved entry fails, not just a changed one.
    for (QAction *a : bar.at(position)->menu()->actions()) {
        gotEntries << entryText(a);
        gotTips << a->statusTip();
        // The tool tip of a button is the same descriptive text; the script choices have
        // none unless they cannot be chosen.
        if (!a->statusTip().isEmpty() && !a->isCheckable())
            QCOMPARE(a->toolTip(), a->statusTip());
    }
    QCOMPARE(gotEntries, entries);
    QCOMPARE(gotTips, tips);
}

// An empty dialog means that the key opens none and closes the window instead; accelerators()
// draws both expectations from this one column.
void TestMainWindow::accelerators_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("F1 about") << QKeySequence(Qt::Key_F1) << "QMessageBox";
    QTest::newRow("Ctrl+Q quit") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "";
}

void TestMainWindow::accelerators()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, dialog);

    // These and nothing else carry a key.
    QStringList keyed;
    // Looks at the direct entries of the menus, from left to right and top to bottom, so the
    // expected list below has to be in menu order.
    for (QAction *m : window->menuBar()->actions()) {
        for (QAction *a : m->menu()->actions()) {
            if (!a->shortcut().isEmpty())
                keyed << a->text() + QLatin1Char('=') + a->shortcut().toString();
        }
    }
    // The two zoom keys are asked from QKeySequence because the standard keys depend on the
    // platform; the others are the same everywhere and are written out.
    QCOMPARE(
        keyed,
        (QStringList{"打印(&P)…=Ctrl+P", "退出(&Q)=Ctrl+Q",
                     "放大=" + QKeySequence(QKeySequence::ZoomIn).toString(),
                     "缩小=" + QKeySequence(QKeySequence::ZoomOut).toString(), "原始大小=Ctrl+0",
                     "用例(&U)=Ctrl+U", "使用说明(&M)=Shift+F1", "关于(&A)=F1"}));

    // Shortcuts take effect in the active window only, so sending the key before the window is
    // active would do nothing.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    DialogAnswer answer;
    QTest::keySequence(window.get(), key);
    QCOMPARE(answer.className, dialog);
    // For F1 the expected dialog is QMessageBox, so the window must still be visible; for Ctrl+Q
    // it is empty, so the window must have closed.
    QCOMPARE(window->isVisible(), !dialog.isEmpty());
}

void TestMainWindow::toolBar()
{
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("Tool Bar"));
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("工具条"));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QStringList tips;
    for (QAction *a : bar->actions()) {
        // The search field, after the history buttons, is a widget of its own.
        QWidget *field = bar->widgetForAction(a);
        // The field is recognised by its object name and noted as [search], since it has neither
        // the icon nor the menu entry that the buttons are checked for. A separator gets "-" for
        // the same reason and skips those checks too.
        if (field && field->objectName() == QLatin1String("search")) {
            tips << QStringLiteral("[search]");
            continue;
        }
        // The tool tip doubles as the key for finding the menu's action below. Comparing the two
        // pointers shows that there is one QAction, so enabling or disabling it changes the button
        // and the menu entry together.
        tips << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
        if (a->isSeparator())
            continue;
        QVERIFY(!a->icon().isNull());
        // One action for button and menu entry.
        QCOMPARE(action(a->toolTip()), a);
    }
    QCOMPARE(tips,
             (QStringList{"第一首记录", "上一首记录", "下一首记录", "最后一首记录", "-",
                          "上一首历史记录", "下一首历史记录", "-", "[search]"}));
    // Run from the source folder, which holds img/, the icons still come from the program.
    QVERIFY(QFile::exists(QStringLiteral("img/hprev.xpm")));
    // The path starts with ":/", Qt's prefix for resources compiled into the program, although a
    // file of the same name lies in the working folder.
    QCOMPARE(LumoMainWindow::iconPath(QStringLiteral("hprev")),
             QStringLiteral(":/lumo/img/hprev.xpm"));
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->windowTitle(), QStringLiteral("Lumo Qt版"));
}

// A row triggers the action found by tip and then checks up to three effects: the dialog, the poem
// number and a table's row count. An empty table skips the last check, and a dialog left empty
// demands that none opens.
void TestMainWindow::actionsReachBrowser_data()
{
    QTest::addColumn<QString>("tip"); // descriptive text of the action
    QTest::addColumn<QString>("prepare"); // browser slot run first, if any
    QTest::addColumn<QString>("dialog"); // class of the modal dialog that must open
    QTest::addColumn<int>("poemIndex"); // last running number reported; -1 any, 0 none
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows"); // rows of that table afterwards

    // The window opens at the newest history entry: poem 2.
    QTest::newRow("export") << "导出到文件"
                            << ""
                            << "QFileDialog" << 0 << "" << 0;
    QTest::newRow("record first") << "第一首记录"
                                  << ""
                                  << "" << 1 << "" << 0;
    QTest::newRow("record previous") << "上一首记录"
                                     << ""
                                     << "" << 1 << "" << 0;
    QTest::newRow("record next") << "下一首记录"
                                 << ""
                                 << "" << 3 << "" << 0;
    QTest::newRow("record last") << "最后一首记录"
                                 << ""
                                 << "" << 3 << "" << 0;
    QTest::newRow("random") << "乱翻书"
                            << ""
                            << "" << -1 << "" << 0;
    QTest::newRow("by number") << "第...首"
                               << ""
                               << "QInputDialog" << 3 << "" << 0;
    QTest::newRow("history previous") << "上一首历史记录"
                                      << ""
                                      << "" << 1 << "" << 0;
    // The window opens at the newest history entry, where there is nothing later to go to.
    // historyPrev first steps back to poem 1, so that the command under test has poem 2 to return
    // to.
    QTest::newRow("history next") << "下一首历史记录"
                                  << "historyPrev"
                                  << "" << 2 << "" << 0;
    QTest::newRow("clear history") << "清空历史记录"
                                   << ""
                                   << "" << 0 << "history" << 0;
    // The stored bookmark for poem 3 plus the new one for poem 2, which is on show, make two rows.
    QTest::newRow("add bookmark") << "添加书签"
                                  << ""
                                  << "" << 0 << "bookmark" << 2;
    QTest::newRow("modify bookmarks") << "修改书签"
                                      << ""
                                      << "BMDialog" << 0 << "bookmark" << 1;
    QTest::newRow("clear bookmarks") << "清空书签"
                                     << ""
                                     << "" << 0 << "bookmark" << 0;
}

// The order is fixed: prepare the browser, start listening, set up the answer, then trigger.
// Everything the command does, its dialog included, is over when trigger() returns, so the checks
// can follow without waiting.
void TestMainWindow::actionsReachBrowser()
{
    QFETCH(QString, tip);
    QFETCH(QString, prepare);
    QFETCH(QString, dialog);
    QFETCH(int, poemIndex);
    QFETCH(QString, table);
    QFETCH(int, rows);

    QAction *a = action(tip);
    QVERIFY(a);
    // The slot is called by its name. invokeMethod() returns false when there is no such slot, so
    // a renamed slot fails here and is not silently left out.
    if (!prepare.isEmpty())
        QVERIFY(QMetaObject::invokeMethod(browser, prepare.toLatin1().constData()));

    // Created after the preparation, so the number reported by historyPrev isn't counted as the
    // command's own.
    QSignalSpy index(browser, &LumoWidget::poemIndex);
    // 3 differs from poem 2, which is on show, so a report of 3 proves that the number typed into
    // the dialog reached the browser.
    DialogAnswer answer(3);
    a->trigger();
    QCOMPARE(answer.className, dialog);
    if (poemIndex == 0) {
        QCOMPARE(index.count(), 0);
    } else {
        QVERIFY(index.count() > 0);
        // The last report counts, as a command may report more than once on its way. With -1 the
        // number is left open, since a random poem can be any of them, but some report must have
        // come.
        if (poemIndex > 0)
            QCOMPARE(index.last().at(0).toInt(), poemIndex);
    }
    if (!table.isEmpty())
        QCOMPARE(db->count(table), rows);
}

void TestMainWindow::enableSignals_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("tip");
    QTest::newRow("record first") << "recordFirstEnabled"
                                  << "第一首记录";
    QTest::newRow("record previous") << "recordPrevEnabled"
                                     << "上一首记录";
    QTest::newRow("record next") << "recordNextEnabled"
                                 << "下一首记录";
    QTest::newRow("record last") << "recordLastEnabled"
                                 << "最后一首记录";
    QTest::newRow("history previous") << "historyPrevEnabled"
                                      << "上一首历史记录";
    QTest::newRow("history next") << "historyNextEnabled"
                                  << "下一首历史记录";
}

// Emits the browser's signals by hand and watches the action, its button and the other five
// actions. This tests the connections alone, apart from the conditions under which the browser
// would emit them.
void TestMainWindow::enableSignals()
{
    QFETCH(QString, signal);
    QFETCH(QString, tip);

    QAction *a = action(tip);
    QVERIFY(a);
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("Tool Bar"));
    QWidget *button = bar->widgetForAction(a);
    QVERIFY(button);
    const QStringList tips{"第一首记录",   "上一首记录",     "下一首记录",
                           "最后一首记录", "上一首历史记录", "下一首历史记录"};
    // Read afresh at each call and in the order of tips, so two results can be compared index by
    // index.
    const auto states = [&] {
        QList<bool> on;
        for (const QString &t : tips)
            on << action(t)->isEnabled();
        return on;
    };
    const QList<bool> before = states();
    const QByteArray name = signal.toLatin1();
    // The state at the start depends on where the history and the record stand. Going off, on and
    // off again makes the action change in both directions whichever state it began in, and leaves
    // it off.
    for (bool enable : {false, true, false}) {
        QVERIFY(QMetaObject::invokeMethod(browser, name.constData(), Q_ARG(bool, enable)));
        QCOMPARE(a->isEnabled(), enable);
        QCOMPARE(button->isEnabled(), enable);
    }
    // The other five keep their state.
    QList<bool> expected = before;
    // The loop ended with false, so that is the expected value for the action under test; the
    // other values come from before the loop. The tip of a new row has to be added to tips as
    // well, or indexOf() gives -1 here.
    expected[tips.indexOf(tip)] = false;
    QCOMPARE(states(), expected);
}

void TestMainWindow::statusTexts_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("poet");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("no poems") << "poemCount"
                              << "" << 0 << "共0首作品";
    QTest::newRow("total") << "poemCount"
                           << "" << 345012 << "共345012首作品";
    QTest::newRow("poet first, number after") << "poetCount"
                                              << "李白" << 7 << "李白的作品共7首";
    // Guards against filling in name and number one after the other. With a pattern like
    // %1的作品共%2首, a first step would give %2某的作品共%2首, and a second step with 5 would replace both
    // markers: 5某的作品共5首.
    QTest::newRow("marker in the name") << "poetCount"
                                        << "%2某" << 5 << "%2某的作品共5首";
    QTest::newRow("running number") << "poemIndex"
                                    << "" << 42 << "当前为总第42首";
    // An empty collection: no poem and no poet on show.
    QTest::newRow("no running number") << "poemIndex"
                                       << "" << 0 << "";
    QTest::newRow("no poet") << "poetCount"
                             << "" << 0 << "";
}

void TestMainWindow::statusTexts()
{
    QFETCH(QString, signal);
    QFETCH(QString, poet);
    QFETCH(int, number);
    QFETCH(QString, text);

    // Taken before the signal and compared by index below, so the fixture's list has to be in the
    // order in which findChildren() returns the labels.
    const QStringList before = statusBarTexts();
    if (signal == QLatin1String("poemCount"))
        emit browser->poemCount(number);
    else if (signal == QLatin1String("poetCount"))
        emit browser->poetCount(poet, number);
    else
        emit browser->poemIndex(number);

    const QList<QLabel *> labels = window->statusBar()->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 3);
    int changed = 0;
    for (int i = 0; i < labels.size(); ++i) {
        if (labels.at(i)->text() != before.at(i)) {
            QCOMPARE(labels.at(i)->text(), text);
            ++changed;
        }
    }
    // Exactly one label may change, which also shows that the signal reached the right one and
    // left its neighbours alone. It works because the rows use values other than those on show at
    // the start, 3 poems, number 2 and 李白 with 3: a row repeating one of them would count no
    // change.
    QCOMPARE(changed, 1);
}

void TestMainWindow::statusOrder()
{
    // Filled by initialize(): three poems in all, poem 2 on show, 李白 with three.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QList<QLabel *> labels = window->statusBar()->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 3);
    // findChildren() follows the object tree, not the screen, so the labels are sorted by their x
    // position. That position is meaningful only after the layout has run, hence the wait for the
    // window above.
    std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    QStringList texts;
    for (QLabel *l : labels)
        texts << l->text();
    QCOMPARE(texts, (QStringList{"共3首作品", "当前为总第2首", "李白的作品共3首"}));
}

void TestMainWindow::aboutBoxes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::newRow("about") << "关于(&A)"
                           << "Lumo Qt版";
    QTest::newRow("about Qt") << "关于Qt(&Q)"
                              << "关于Qt";
}

void TestMainWindow::aboutBoxes()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);

    // The qualified name is needed because the local string entry hides the fixture's function of
    // the same name.
    QAction *item = WindowFixture::entry(menu(QStringLiteral("帮助(&H)")), entry);
    QVERIFY(item);
    DialogAnswer answer;
    item->trigger();
    QCOMPARE(answer.className, QStringLiteral("QMessageBox"));
    QCOMPARE(answer.title, title);
    // The text of the other box comes from Qt itself and changes with the Qt version, so only its
    // class and title are compared.
    if (entry != QStringLiteral("关于(&A)"))
        return;
    // Only what is true: name, version, licence, and the data's sources and licences.
    QCOMPARE(answer.text.split(QLatin1Char('\n')),
             (QStringList{"Lumo Qt版", QStringLiteral(LUMO_VERSION) + "版", "",
                          "版权所有 (c) 2026 Lumo 开发者", "许可证：MIT", "",
                          "诗词数据取自 chinese-poetry 中华古典诗词数据库",
                          "https://github.com/chinese-poetry/chinese-poetry", "数据许可证：MIT",
                          "读音数据取自 tshet-uinh 0.15.4（《廣韻》），许可证：MIT"}));
}

// Gives the window made-up lists directly, without storing them, so it tests how the menu is built
// and not what the browser announces. Index 5 is the second bookmark: three commands and the
// separator take 0 to 3, and the first bookmark is at 4.
void TestMainWindow::bookmarkMenu()
{
    const Bookmark plain("T", "0001", "0001", "唐-李白-静夜思");
    // A single "&" in a menu text marks the access key and isn't drawn, so the entry's text must
    // carry it doubled. iconText() strips such marks again and gives A&B back, the text as the
    // user sees it.
    const Bookmark amp("T", "0001", "0002", "唐-李白-A&B");
    window->bookmarkChanged({plain, amp});
    QList<QAction *> all = menu(QStringLiteral("书签(&B)"))->actions();
    QCOMPARE(entryTexts(menu(QStringLiteral("书签(&B)"))),
             (QStringList{"添加书签(&A)", "修改书签(&M)", "清空书签(&C)", "-", "唐-李白-静夜思",
                          "唐-李白-A&&B"}));
    // "&" shows as itself, and the entry still knows its bookmark.
    QCOMPARE(all.at(5)->iconText(), amp.text);
    QSignalSpy select(window.get(), &LumoMainWindow::selectBookmark);
    all.at(5)->trigger();
    QCOMPARE(select.count(), 1);
    QVERIFY(select.at(0).at(0).value<Bookmark>() == amp);

    // An empty list leaves the commands and the separator.
    window->bookmarkChanged({});
    QCOMPARE(entryTexts(menu(QStringLiteral("书签(&B)"))),
             (QStringList{"添加书签(&A)", "修改书签(&M)", "清空书签(&C)", "-"}));
    // The commands are the window's own actions, kept through every rebuild.
    QCOMPARE(menu(QStringLiteral("书签(&B)"))->actions().at(0), action(QStringLiteral("添加书签")));
}

// 2,000 bookmarks: one column that fits on the screen and scrolls, every entry reachable
// with the keys and with the mouse.
void TestMainWindow::manyBookmarks()
{
    BookmarkList list;
    for (int i = 0; i < 2000; ++i)
        list.append(
            Bookmark("T", "0001", QString::number(i), QStringLiteral("唐-李白-诗%1").arg(i)));
    // Some titles of 元曲 run to 250 characters.
    const QString title = QStringLiteral("元-关汉卿-") + QString(250, QChar(0x66F2));
    // One overlong title near the top, at index 7, with an ordinary one at index 6 beside it: the
    // first has to be cut, the second has to have its full text as tool tip too.
    list[7].text = title;
    window->bookmarkChanged(list);
    QMenu *bookmarks = menu(QStringLiteral("书签(&B)"));
    const QList<QAction *> entries = bookmarkEntries();
    QCOMPARE(entries.size(), 2000);
    bookmarks->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(bookmarks));
    // Whether an entry lies wholly inside the menu at this moment. actionGeometry() shifts as the
    // menu scrolls, so the answer has to be worked out anew at each call and must not be kept.
    const auto shown = [&](QAction *a) {
        return bookmarks->rect().contains(bookmarks->actionGeometry(a));
    };

    QVERIFY(bookmarks->frameGeometry().height() <= bookmarks->screen()->geometry().height());
    // The long title is cut, whole in its tool tip; the column stays narrow.
    QVERIFY(entries.at(7)->text().startsWith(QStringLiteral("元-关汉卿-曲")));
    QVERIFY(entries.at(7)->text().size() < 60);
    QCOMPARE(entries.at(7)->toolTip(), title);
    QCOMPARE(entries.at(6)->toolTip(), list[6].text);
    QVERIFY(bookmarks->width() < QFontMetrics(bookmarks->font()).horizontalAdvance(title) / 4);
    // Equal x positions mean a single column. A QMenu that doesn't scroll breaks a long list into
    // several columns side by side, and their entries would start at different positions.
    for (QAction *a : bookmarks->actions())
        QCOMPARE(bookmarks->actionGeometry(a).x(), bookmarks->actionGeometry(entries.first()).x());
    // The last entry has to begin out of sight, or the checks below would pass without any
    // scrolling.
    QVERIFY(!shown(entries.last()));

    // The keys: to the last entry and back to the first.
    QTest::keyClick(bookmarks, Qt::Key_End);
    QCOMPARE(bookmarks->activeAction(), entries.last());
    QVERIFY(shown(entries.last()));
    QTest::keyClick(bookmarks, Qt::Key_Home);
    QVERIFY(shown(bookmarks->actions().first()));
    QVERIFY(!shown(entries.last()));

    // The mouse: the wheel down to the last entry, and a click on it.
    for (int i = 0; i < entries.size() && !shown(entries.last()); ++i) {
        // One turn of the loop is one wheel notch downwards, an angle of -120 in Qt's units. The
        // loop stops as soon as the last entry is in view; the bound of 2000 turns keeps a menu
        // that doesn't scroll from looping for ever, and the check after it then fails.
        const QPoint at = bookmarks->rect().center();
        QWheelEvent wheel(at, bookmarks->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bookmarks, &wheel);
    }
    QVERIFY(shown(entries.last()));
    QSignalSpy select(window.get(), &LumoMainWindow::selectBookmark);
    // The position is asked for only now, after the scrolling, because the rectangle from before
    // would lie outside the menu. The bookmark that arrives must be the one numbered 1999, which
    // shows that scrolled entries still match their data.
    QTest::mouseClick(bookmarks, Qt::LeftButton, {},
                      bookmarks->actionGeometry(entries.last()).center());
    QTRY_VERIFY(!bookmarks->isVisible());
    QCOMPARE(select.count(), 1);
    QCOMPARE(select.at(0).at(0).value<Bookmark>(), list.last());
}

void TestMainWindow::bookmarkIdentity()
{
    // Two poems of one title: equal texts, each entry leads to its own poem.
    const Bookmark first("T", "0001", "0002", "唐-李白-月下独酌");
    const Bookmark second("T", "0001", "0003", "唐-李白-月下独酌");
    // The browser knows both only once they are stored.
    db->exec(QStringLiteral("INSERT INTO bookmark (dynastyno, poetno, poemno) VALUES (?, ?, ?)"),
             {"T", "0001", "0002"});
    browser->bookmark();
    QList<QAction *> entries = bookmarkEntries();
    QCOMPARE(entries.size(), 2);
    // The entries stand in the order in which the bookmarks were stored: init() stored poem 3, and
    // poem 2 was added here. As the texts are equal, only the data behind the entries tells them
    // apart.
    QCOMPARE(entries.at(0)->data().value<Bookmark>(), second);
    QCOMPARE(entries.at(1)->data().value<Bookmark>(), first);

    QSignalSpy select(window.get(), &LumoMainWindow::selectBookmark);
    QSignalSpy index(browser, &LumoWidget::poemIndex);
    QMenu *bookmarks = menu(QStringLiteral("书签(&B)"));
    // Poem 2 is on show at the start, so poem 3 is chosen first and both choices move the browser.
    // The second choice uses an entry fetched before the first, so choosing a bookmark must not
    // rebuild the menu.
    choose(bookmarks, entries.at(0));
    QCOMPARE(index.last().at(0).toInt(), 3);
    choose(bookmarks, entries.at(1));
    QCOMPARE(index.last().at(0).toInt(), 2);
    QCOMPARE(select.count(), 2);
    QCOMPARE(select.at(0).at(0).value<Bookmark>(), second);
    QCOMPARE(select.at(1).at(0).value<Bookmark>(), first);
}

// Commands and bookmarks sit in the same menu, so a handler for the whole menu could take a
// command for a bookmark. The commands are clicked with the mouse, as a user would, and
// selectBookmark must stay silent.
void TestMainWindow::bookmarkCommandsSelectNothing()
{
    QSignalSpy select(window.get(), &LumoMainWindow::selectBookmark);
    QMenu *bookmarks = menu(QStringLiteral("书签(&B)"));
    // A new answer for each command: 修改书签 opens a dialog that would otherwise wait for ever, and
    // it is cancelled. The order gives the final count: one stored bookmark, two after adding,
    // still two after the cancelled dialog, none after clearing.
    for (const char *tip : {"添加书签", "修改书签", "清空书签"}) {
        DialogAnswer answer;
        choose(bookmarks, action(tip));
    }
    QCOMPARE(select.count(), 0);
    // They ran all the same: added poem 2, then cleared.
    QCOMPARE(db->count(QStringLiteral("bookmark")), 0);
    QVERIFY(bookmarkEntries().isEmpty());
}

void TestMainWindow::bookmarkAddSays()
{
    // Poem 2 on show, not bookmarked; the stored bookmark is poem 3.
    action(QStringLiteral("添加书签"))->trigger();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已加入书签：唐-李白-月下独酌"));
    window->statusBar()->clearMessage();
    // The same command on the same poem must add nothing: the menu still has two entries
    // afterwards, one for poem 3 and one for poem 2. The message was cleared in between, so the
    // text compared next comes from this second call.
    action(QStringLiteral("添加书签"))->trigger();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已在书签中：唐-李白-月下独酌"));
    // Both of the title that 李白's list holds twice: each with its first clause.
    QCOMPARE(
        bookmarkTexts(),
        (QStringList{"唐-李白-月下独酌（月下独酌的诗句）", "唐-李白-月下独酌（月下独酌的诗句）"}));
}

void TestMainWindow::clearOffersUndo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("offer");
    QTest::newRow("bookmarks") << "清空书签"
                               << "bookmark"
                               << "已清空书签 ·";
    QTest::newRow("history") << "清空历史记录"
                             << "history"
                             << "已清空历史记录 ·";
}

// No question before a clear: the status bar offers 撤销 for ten seconds instead, which
// puts every row back as it was.
void TestMainWindow::clearOffersUndo()
{
    QFETCH(QString, command);
    QFETCH(QString, table);
    QFETCH(QString, offer);
    // Reads the whole table with its columns joined by "|", the id included. Undo therefore has to
    // bring the rows back with their old ids and times; the same number of rows isn't enough.
    const auto rows = [&] {
        QStringList found;
        QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c).toString();
            found << row.join(QLatin1Char('|'));
        }
        return found;
    };
    const QStringList before = rows();
    const QStringList menuBefore = bookmarkTexts();
    auto *undo = window->findChild<QPushButton *>(QStringLiteral("undoClear"));
    QVERIFY(undo);
    // isVisibleTo() asks whether the button would show with the window, so the answer doesn't
    // depend on the window being on screen already.
    QVERIFY(!undo->isVisibleTo(window.get()));
    action(command)->trigger();
    QCOMPARE(db->count(table), 0);
    QVERIFY(undo->isVisibleTo(window.get()));
    QCOMPARE(undo->text(), QStringLiteral("撤销"));
    auto *label = undo->parentWidget()->findChild<QLineEdit *>(QStringLiteral("undoText"));
    QVERIFY(label);
    QCOMPARE(label->text(), offer);
    // One click has to undo everything the clear touched: the rows, the bookmark menu and the
    // offer itself. The history command is checked as well, because with two entries back and the
    // newer one on show there is again something earlier to go to.
    undo->click();
    QCOMPARE(rows(), before);
    QCOMPARE(bookmarkTexts(), menuBefore);
    QVERIFY(!undo->isVisibleTo(window.get()));
    QVERIFY(action(QStringLiteral("上一首历史记录"))->isEnabled());

    // Gone after the confirmation's time, the rows with it.
    action(command)->trigger();
    QVERIFY(undo->isVisibleTo(window.get()));
    // Nobody clicks this time. The row waits out the full message time, with two seconds to spare
    // for a slow machine, and then checks that the offer's end doesn't bring the rows back.
    QTRY_VERIFY_WITH_TIMEOUT(!undo->isVisibleTo(window.get()), StatusLabels::messageTime + 2000);
    QCOMPARE(db->count(table), 0);
}

// 阅读记录…: newest first, with the date and time, title and poet; Enter opens the entry.
void TestMainWindow::historyDialog()
{
    QStringList shown;
    int entries = 0;
    ModalAnswer answer([&](QDialog *dialog, bool first) {
        auto *history = qobject_cast<HistoryDialog *>(dialog);
        // Some other dialog is cancelled, so that a wrong command ends in failed comparisons and
        // not in a dialog that waits for an answer.
        if (!history) {
            dialog->reject();
            return;
        }
        // The callback can be called again for a dialog it has already seen. Without this return
        // the rows would be noted twice and Enter pressed twice.
        if (!first)
            return;
        QTreeWidget *list = history->list();
        entries = list->topLevelItemCount();
        for (int i = 0; i < entries; ++i) {
            QStringList row;
            for (int c = 0; c < 3; ++c)
                row << list->topLevelItem(i)->text(c);
            shown << row.join(QLatin1Char('|'));
        }
        // Row 1 is the older entry, poem 1. The newest one is on show already, so opening it would
        // prove nothing.
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Return);
    });
    QSignalSpy index(browser, &LumoWidget::poemIndex);
    action(QStringLiteral("按时间列出读过的作品，最近的在前"))->trigger();
    QVERIFY(!answer.timedOut());
    QCOMPARE(shown,
             (QStringList{"2026-01-02 10:00:00|月下独酌|李白", "2026-01-01 10:00:00|静夜思|李白"}));
    // The older entry, as history navigation shows it: no entry of its own.
    QCOMPARE(index.last().at(0).toInt(), 1);
    QCOMPARE(db->count(QStringLiteral("history")), 2);
    // Poem 1 is the oldest entry, so there is nothing before it and poem 2 after it: the dialog
    // has moved the same position that the two history commands use.
    QVERIFY(!action(QStringLiteral("上一首历史记录"))->isEnabled());
    QVERIFY(action(QStringLiteral("下一首历史记录"))->isEnabled());
}

// 帮助 → 使用说明 (Shift+F1): the manual compiled in, from its Markdown.
void TestMainWindow::manual()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    auto *manual = window->findChild<ManualDialog *>();
    QVERIFY(manual);
    QTRY_VERIFY(manual->isVisible());
    // The raw text is checked to begin with its "#" mark. Only then does the missing mark in the
    // document below show that the Markdown was interpreted and not just displayed.
    QFile source(ManualDialog::source());
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(source.readAll().startsWith("# Lumo 使用手册"));
    const QTextDocument *document = manual->browser()->document();
    // Markdown read as Markdown: the heading's text without its mark, a heading block.
    QVERIFY(document->toPlainText().startsWith(QStringLiteral("Lumo 使用手册")));
    QCOMPARE(document->firstBlock().blockFormat().headingLevel(), 1);
    QVERIFY(document->toPlainText().contains(QStringLiteral("使用说明")));
    // One window however often it is asked for.
    window->findChild<QAction *>(QStringLiteral("manual"))->trigger();
    QCOMPARE(window->findChildren<ManualDialog *>().size(), 1);
    manual->close();
}

void TestMainWindow::verseDesk()
{
    // 工具 → 格律检测…: a window of its own, one however often it is asked for, raised.
    QAction *item =
        WindowFixture::entry(menu(QStringLiteral("工具(&T)")), QStringLiteral("格律检测…"));
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    item->trigger();
    auto *desk = window->findChild<VerseDesk *>(QStringLiteral("verseDesk"));
    QVERIFY(desk);
    QTRY_VERIFY(desk->isVisible());
    QVERIFY(desk->isWindow());
    QCOMPARE(desk->windowTitle(), QStringLiteral("格律检测"));
    desk->close();
    // The desk was closed, not destroyed: the same pointer is used again, and the search must
    // still find exactly one. A desk that deleted itself on closing would leave desk dangling
    // here.
    item->trigger();
    QCOMPARE(window->findChildren<VerseDesk *>().size(), 1);
    QTRY_VERIFY(desk->isVisible());
    // What it types stays while it is closed and opened again.
    desk->open(QStringLiteral("题"), QStringLiteral("白日依山尽"));
    desk->close();
    item->trigger();
    QCOMPARE(desk->text(), QStringLiteral("白日依山尽"));
    desk->close();
}

void TestMainWindow::deskKeepsItsDrafts()
{
    // What is typed at the desk is a draft on the server a second later; the desk opened
    // after a restart brings the newest draft back, and lists it.
    window->findChild<QAction *>(QStringLiteral("verseDeskAction"))->trigger();
    auto *desk = window->findChild<VerseDesk *>(QStringLiteral("verseDesk"));
    QVERIFY(desk);
    auto *list = desk->findChild<QAbstractItemView *>(QStringLiteral("deskDrafts"));
    QVERIFY(list);
    // The empty list is the starting point; without it, the one draft counted later could be left
    // over from another test.
    QCOMPARE(list->model()->rowCount(), 0);
    const QString text = QStringLiteral("白日依山尽\n黄河入海流\n欲穷千里目\n更上一层楼");
    desk->findChild<QLineEdit *>(QStringLiteral("deskTitle"))->setText(QStringLiteral("登楼"));
    desk->findChild<QPlainTextEdit *>(QStringLiteral("deskText"))->setPlainText(text);
    // Saving happens some time after typing, so the table is polled for up to five seconds. One
    // row is expected although title and text were set separately: both belong to the same draft.
    QTRY_COMPARE_WITH_TIMEOUT(db->count(QStringLiteral("draft")), 1, 5000);
    QSqlQuery q = db->exec(QStringLiteral("SELECT title, text FROM draft"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("登楼"));
    QCOMPARE(q.value(1).toString(), text);
    QCOMPARE(list->model()->rowCount(), 1);

    // Stands for a restart: the old window goes and a new one is built on the same database.
    // init() doesn't run in between, so the draft is still stored.
    reset();
    build();
    window->findChild<QAction *>(QStringLiteral("verseDeskAction"))->trigger();
    // The old desk went with its window, so its pointer and the list found in it must not be used
    // again; both are looked up anew. The text is awaited, as it may arrive after the desk has
    // opened.
    desk = window->findChild<VerseDesk *>(QStringLiteral("verseDesk"));
    QVERIFY(desk);
    QTRY_COMPARE(desk->text(), text);
    QCOMPARE(desk->title(), QStringLiteral("登楼"));
    QVERIFY(desk->check().verdict().startsWith(QStringLiteral("合律")));
    QCOMPARE(
        desk->findChild<QAbstractItemView *>(QStringLiteral("deskDrafts"))->model()->rowCount(), 1);
    desk->close();
}

void TestMainWindow::firstHelp_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("a command") << "command";
    QTest::newRow("a click") << "click";
    QTest::newRow("a key") << "key";
}

// A first run, nothing read yet: one line of help until the first action.
void TestMainWindow::firstHelp()
{
    QFETCH(QString, first);
    const QString help = window->statusBar()->currentMessage();
    QVERIFY2(help.startsWith(QStringLiteral("输入诗句、标题或作者，按 Enter 搜索（Ctrl+F）")),
             qPrintable(help));
    // Keeps the event loop running for a twentieth of the message time, so pending events and
    // short timers get their chance to remove the help before it is compared again.
    QTest::qWait(StatusLabels::messageTime / 20);
    QCOMPARE(window->statusBar()->currentMessage(), help);
    // Three ways to begin: a command, a click and a key. The click and the key go to the status
    // bar, where they trigger no command, and Shift alone types nothing, so it is the input itself
    // that must end the help.
    if (first == QLatin1String("command"))
        action(QStringLiteral("下一首记录"))->trigger();
    else if (first == QLatin1String("click"))
        QTest::mouseClick(window->statusBar(), Qt::LeftButton);
    else
        QTest::keyClick(window->statusBar(), Qt::Key_Shift);
    QCOMPARE(window->statusBar()->currentMessage(), QString());
}

void TestMainWindow::emptyNotice_data()
{
    QTest::addColumn<bool>("shown");
    // init() looks for this tag by name and empties the database for it. Under another tag the
    // three poems would stay and the notice would be hidden.
    QTest::newRow("empty") << true;
    QTest::newRow("collection") << false;
}

void TestMainWindow::emptyNotice()
{
    QFETCH(bool, shown);
    auto *notice = window->findChild<EmptyNotice *>();
    QVERIFY(notice);
    QCOMPARE(notice->isVisibleTo(window.get()), shown);
    if (!shown)
        return;
    QVERIFY2(notice->text().startsWith(QStringLiteral("诗库是空的")), qPrintable(notice->text()));
    QCOMPARE(notice->button()->text(), QStringLiteral("导入诗库…"));

    // Its button is the menu's entry: the import asks where the package is.
    DialogAnswer answer;
    // The answer cancels the question, so the import is asked for but doesn't run: no poem is
    // stored and the notice must still be there afterwards.
    notice->button()->click();
    QCOMPARE(answer.className, QStringLiteral("QMessageBox"));
    QCOMPARE(answer.title, QStringLiteral("导入诗库"));
    QCOMPARE(db->count(QStringLiteral("tsc")), 0);
    QVERIFY(notice->isVisibleTo(window.get()));
}

void TestMainWindow::importThroughDialog()
{
    // Points the import at the test's small package. The variable is put back right after the
    // import and before the first check, since a failing check leaves the function at once.
    setVariable("LUMO_POETRY_PACKAGE", LUMO_FIXTURES "/poetry");
    QStringList seen;
    ModalAnswer answer(
        [&seen](QDialog *dialog, bool first) {
            if (first)
                seen << QString::fromLatin1(dialog->metaObject()->className());
            // The progress stays up by itself until the import has ended.
            if (qobject_cast<QProgressDialog *>(dialog))
                return;
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                // The button is found by its exact text and clicked, which closes the box, so the
                // callback must return without also cancelling it. If the button is missing, the
                // box's text goes into seen and appears in the failed comparison.
                for (QAbstractButton *b : box->buttons()) {
                    if (b->text() == QStringLiteral("导入")) {
                        b->click();
                        return;
                    }
                }
                seen << box->text();
            }
            dialog->reject();
        },
        importPatienceMs);
    QSignalSpy index(browser, &LumoWidget::poemIndex);
    QAction *entry = menu(QStringLiteral("系统(&S)"))->actions().first();
    entry->trigger();
    restoreVariables();

    QVERIFY(!answer.timedOut());
    // Two dialogs in this order and no third: the question, then the progress, whose own class
    // name is RunDialog. An error box would add its class and its text to the list.
    QCOMPARE(seen, (QStringList{"QMessageBox", "RunDialog"}));
    QVERIFY(db->count(QStringLiteral("tsc")) > 0);
    // The first poem of all, at once and without a restart.
    QVERIFY(!window->findChild<EmptyNotice *>()->isVisibleTo(window.get()));
    QCOMPARE(browser->findChild<QComboBox *>(QStringLiteral("dynasty"))->currentText(),
             QStringLiteral("先秦"));
    QCOMPARE(browser->findChild<QComboBox *>(QStringLiteral("caption"))->currentText(),
             QStringLiteral("关雎"));
    QVERIFY(index.count() > 0);
    // Number 1 is the first poem of the imported collection. The spy was set up before the import,
    // so the report came from the import itself, without a new window.
    QCOMPARE(index.last().at(0).toInt(), 1);
}

void TestMainWindow::collectionThroughDialog()
{
    // A folder of the reader's own, added from the same dialog: listed in collections.conf
    // and imported after the package.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("明诗小集"));
    QVERIFY(QDir().mkpath(folder));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        // The file is local to the lambda and closes when it returns, so the complete content is
        // on disk before the import reads it. The result covers both a file that can't be opened
        // and a short write.
        QFile f(folder + QLatin1Char('/') + name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(write(QStringLiteral("collection.json"),
                  R"({"name": "明诗小集", "dynasty": "明", "source": "某某编"})"));
    QVERIFY(write(QStringLiteral("gaoqi.json"),
                  R"([{"title": "梅花", "author": "高启", "paragraphs": ["琼姿只合在瑶台。"]}])"));
    setVariable("LUMO_POETRY_PACKAGE", LUMO_FIXTURES "/poetry");
    QStringList seen;
    ModalAnswer answer(
        [&](QDialog *dialog, bool first) {
            if (first)
                seen << QString::fromLatin1(dialog->metaObject()->className());
            if (qobject_cast<QProgressDialog *>(dialog))
                return;
            if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                files->setDirectory(folder);
                // QFileDialog makes accept() protected, while it is public in QDialog, hence the
                // cast. The call is virtual, so it is still the file dialog's own accept() that
                // runs, with the folder set just before.
                static_cast<QDialog *>(files)->accept();
                return;
            }
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                for (QAbstractButton *b : box->buttons()) {
                    // The other button of the same box: it asks for a folder first, and the import
                    // then starts without a second question, as the expected list of dialogs below
                    // shows.
                    if (b->text() == QStringLiteral("添加自己的诗集…")) {
                        b->click();
                        return;
                    }
                }
                seen << box->text();
            }
            dialog->reject();
        },
        importPatienceMs);
    menu(QStringLiteral("系统(&S)"))->actions().first()->trigger();
    restoreVariables();

    QVERIFY(!answer.timedOut());
    QCOMPARE(seen, (QStringList{"QMessageBox", "QFileDialog", "RunDialog"}));
    QSqlQuery q = db->exec(QStringLiteral(
        "SELECT CONCAT(dynastyno, poetno, poemno, dynasty, poet, caption) FROM tsc WHERE id = 20"));
    QVERIFY(q.next());
    // The columns read in one go: dynasty number H, poet number 0001, poem number 0000, then 明, 高启
    // and 梅花. The name and dynasty come from collection.json and the poem from gaoqi.json, so one
    // comparison covers both files.
    QCOMPARE(q.value(0).toString(), QStringLiteral("H00010000明高启梅花"));
    QFile conf(configFile(QStringLiteral("collections.conf")));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(conf.readAll()).contains(QStringLiteral("paths=") + folder));
    // The new dynasty is in the list at once.
    QVERIFY(items(browser->findChild<QComboBox *>(QStringLiteral("dynasty")))
                .contains(QStringLiteral("明")));
    conf.close();
    // The settings folder is shared by the tests of this run, and the folder named in this file
    // disappears with dir when the function ends. A list left behind would send a later import to
    // a folder that no longer exists.
    QVERIFY(conf.remove());
}

// Supplies main() with a QApplication and runs the private slots. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
