// Search in the window: the field in the tool bar, the results' dock, a result opened as
// a choice in the lists opens it, the words marked in the poem pane until another poem
// is shown; the field disabled while there is no index.

#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "browser/PoemPage.h"
#include "concordanceui/ConcordanceView.h"
#include "db/CatalogueSelections.h"
#include "db/CatalogueSummary.h"
#include "db/HistoryStore.h"
#include "db/Schema.h"
#include "import/Importer.h"
#include "mainwindow/LumoMainWindow.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexCheck.h"
#include "searchui/HitDelegate.h"
#include "searchui/SearchResultModel.h"
#include "tests/Fixture.h"
#include "tests/ModalAnswer.h"
#include "tests/TestDb.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"
#include "text/DisplayScript.h"
#include "text/SearchText.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

#include <QtTest>

#include <memory>

class TestSearchWindow : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldAndDock();
    void nothingToSearch_data();
    void nothingToSearch();
    void enterSearches();
    void dockWidth();
    void pagesAsTheViewScrolls();
    void onePageUntilScrolled();
    void findAndEscape();
    void resultOpened();
    void resultChosenByKeys();
    void resultsInTheScriptShown();
    void noIndex();
    void brokenIndex();
    void outOfDateIndex();
    void otherNormalization_data();
    void otherNormalization();
    void variantFoundAndMarked();
    void rebuildFromMenu();
    void poetRows();
    void headingAsTyped();
    void repeatsNoted();
    void foundThroughAnAnthology();
    void anthologyMarked();
    void stepThroughResults();
    void intactIndexChecked();
    void staleRowsSearchedAgain();
    void damagedIndex();
    void concordanceOfTheSearch();
    void concordanceSaved();
    void concordanceFollowsTheSearch();
    void concordanceCounts();
    void selectionMenu();

private:
    QLineEdit *field() const { return window->findChild<QLineEdit *>(QStringLiteral("search")); }
    QDockWidget *dock() const
    {
        return window->findChild<QDockWidget *>(QStringLiteral("searchDock"));
    }
    QTreeView *results() const { return window->findChild<QTreeView *>(QStringLiteral("results")); }
    SearchResultModel *model() const
    {
        return qobject_cast<SearchResultModel *>(results()->model());
    }
    void search(const QString &query);
    QList<int> shownIds() const;

    std::unique_ptr<TestDb> db;
};

void TestSearchWindow::initTestCase()
{
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
    Fixture::poem(*db, 1, "C", "唐", "0001", "李白", "0000", "静夜思",
                  QStringLiteral("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。"));
    Fixture::poem(*db, 2, "C", "唐", "0002", "杜甫", "0000", "月夜",
                  QStringLiteral("今夜鄜州月，闺中只独看。"));
    // More hits than a page: the view fetches the rest as it scrolls.
    for (int i = 0; i < 120; ++i)
        Fixture::poem(*db, 3 + i, "E", "宋", "0001", "张三",
                      QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("无题之%1").arg(i),
                      QStringLiteral("明月几时有，第%1首。").arg(i));
    Fixture::biography(*db, "C", "0001", QStringLiteral("李白，字太白。"));
    // A poem that 唐诗三百首 gives in a text of its own.
    Fixture::poem(*db, 123, "C", "唐", "0003", "王維", "0000", "相思",
                  QStringLiteral("紅豆生南國，秋來發故枝。"));
    db->exec(QStringLiteral("INSERT INTO anthology_text VALUES ('C', '0003', '0000', 0, ?, ?, ?)"),
             {QStringLiteral("唐诗三百首（蒙学本）"), QStringLiteral("相思"),
              QStringLiteral("紅豆生南國，春來發幾枝。")});
    // Its 全唐诗 text writes 逕 where a reader types 径.
    Fixture::poem(*db, 124, "C", "唐", "0004", "柳宗元", "0000", "江雪",
                  QStringLiteral("千山鳥飛絕，萬逕人蹤滅。"));
    Fixture::ready(*db);
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
}

void TestSearchWindow::init()
{
    buildExposed();
}

void TestSearchWindow::cleanup()
{
    reset();
}

void TestSearchWindow::search(const QString &query)
{
    field()->setText(query);
    QTest::keyClick(field(), Qt::Key_Return);
    // The rest of the first page follows the first rows, behind the window's painting.
    while (model()->rowCount() < SearchResultModel::pageSize
           && model()->canFetchMore(QModelIndex()))
        QCoreApplication::processEvents();
}

QList<int> TestSearchWindow::shownIds() const
{
    QList<int> ids;
    for (int row = 0; row < model()->rowCount(); ++row)
        ids << model()->index(row, 0).data(Qt::UserRole).toInt();
    return ids;
}

void TestSearchWindow::fieldAndDock()
{
    QLineEdit *f = field();
    QVERIFY(f);
    QVERIFY(f->isEnabled());
    QVERIFY(!f->placeholderText().isEmpty());
    // In the tool bar, after the history buttons.
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("Tool Bar"));
    QVERIFY(bar);
    const QList<QAction *> actions = bar->actions();
    int historyNext = -1, at = -1;
    for (int i = 0; i < actions.size(); ++i) {
        if (actions.at(i)->toolTip() == QStringLiteral("下一首历史记录"))
            historyNext = i;
        if (bar->widgetForAction(actions.at(i)) == f)
            at = i;
    }
    QVERIFY(historyNext >= 0);
    QVERIFY(at > historyNext);
    QDockWidget *d = dock();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("搜索结果"));
    QCOMPARE(window->dockWidgetArea(d), Qt::RightDockWidgetArea);
    QVERIFY(!d->isVisible());
    QVERIFY(results());
}

void TestSearchWindow::nothingToSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << "";
    QTest::newRow("punctuation alone") << "，。「」\"' ";
}

void TestSearchWindow::nothingToSearch()
{
    QFETCH(QString, query);
    search(query);
    QVERIFY(!dock()->isVisible());
    QCOMPARE(model()->rowCount(), 0);
}

// On a small screen the dock opens at a quarter of the window at most (a third from 1,280
// pixels), and a width the reader gives it stays through later searches.
void TestSearchWindow::dockWidth()
{
    // Left wide in a larger window, as a restored state can leave it.
    window->showNormal();
    window->resize(1600, 1000);
    QTRY_COMPARE(window->width(), 1600);
    dock()->show();
    window->resizeDocks({dock()}, {900}, Qt::Horizontal);
    QTRY_VERIFY(dock()->width() > 800);
    dock()->hide();
    window->resize(1024, 700);
    QTRY_COMPARE(window->width(), 1024);
    search(QStringLiteral("明月"));
    QVERIFY(dock()->isVisible());
    QTRY_VERIFY(dock()->width() <= 1024 / 4);
    QVERIFY2(dock()->width() >= 1024 / 4 - 10, qPrintable(QString::number(dock()->width())));

    window->resizeDocks({dock()}, {240}, Qt::Horizontal);
    QTRY_COMPARE(dock()->width(), 240);
    search(QStringLiteral("月夜"));
    QCoreApplication::processEvents();
    QCOMPARE(dock()->width(), 240);
    // Closed and opened again by the next search: still the reader's width.
    dock()->hide();
    search(QStringLiteral("明月"));
    QTRY_VERIFY(dock()->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(dock()->width(), 240);
}

void TestSearchWindow::enterSearches()
{
    search(QStringLiteral("月夜"));
    QVERIFY(dock()->isVisible());
    // The title first, then the texts that hold the words.
    QCOMPARE(shownIds(), QList<int>{2});
    search(QStringLiteral("明月 李白"));
    QCOMPARE(shownIds(), QList<int>{1});
    const QModelIndex line = model()->index(0, SearchResultModel::LineColumn);
    QCOMPARE(line.data().toString(), QStringLiteral("床前明月光，疑是地上霜。"));
    QCOMPARE(line.data(SearchResultModel::SpansRole).value<QList<SearchText::Span>>(),
             (QList<SearchText::Span>{{2, 2}}));
    QCOMPARE(model()->index(0, SearchResultModel::PoetColumn).data().toString(),
             QStringLiteral("李白（唐）"));
    // The number found follows the first rows.
    while (model()->isCounting())
        QCoreApplication::processEvents();
    QCOMPARE(model()->count(), std::optional<int>(1));
    auto *status = dock()->findChild<QLabel *>(QStringLiteral("searchStatus"));
    QVERIFY(status);
    QVERIFY2(status->text().contains(QStringLiteral("1 首")), qPrintable(status->text()));
}

void TestSearchWindow::pagesAsTheViewScrolls()
{
    search(QStringLiteral("明月"));
    // A page, or what more the view wants to fill itself, but not all.
    const int first = model()->rowCount();
    QVERIFY(first >= SearchResultModel::pageSize && first < 121);
    QVERIFY(model()->canFetchMore(QModelIndex()));
    results()->scrollToBottom();
    QVERIFY(model()->rowCount() > first);
    while (model()->canFetchMore(QModelIndex()))
        model()->fetchMore(QModelIndex());
    QList<int> expected{1};
    for (int i = 0; i < 120; ++i)
        expected << 3 + i;
    QCOMPARE(shownIds(), expected);
}

// The first rows made current lay the view out, and Qt's tree view fetches more at each
// layout: a view that shows fewer rows than a page reads no second page before it scrolls.
void TestSearchWindow::onePageUntilScrolled()
{
    window->showNormal();
    window->resize(1024, 700);
    QTRY_COMPARE(window->height(), 700);
    search(QStringLiteral("明月"));
    QCoreApplication::processEvents();
    const int shownRows =
        results()->viewport()->height() / std::max(1, results()->sizeHintForRow(0));
    QVERIFY2(shownRows < SearchResultModel::pageSize, qPrintable(QString::number(shownRows)));
    QCOMPARE(model()->rowCount(), SearchResultModel::pageSize);
    QVERIFY(model()->canFetchMore(QModelIndex()));
    results()->scrollToBottom();
    QVERIFY(model()->rowCount() > SearchResultModel::pageSize);
}

void TestSearchWindow::findAndEscape()
{
    QApplication::setActiveWindow(window.get());
    browser->setFocus();
    // QKeySequence::Find on this platform.
    QCOMPARE(QKeySequence(QKeySequence::Find), QKeySequence(Qt::CTRL | Qt::Key_F));
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), QStringLiteral("abc"));
    QCOMPARE(field()->text(), QStringLiteral("abc"));
    QTest::keyClick(field(), Qt::Key_Escape);
    QVERIFY(field()->text().isEmpty());
}

// 查看 → 用例 (Ctrl+U, also from the search field): the concordance of the search, in a
// dock below the centre; a row opens its poem with the word marked, a click on a count
// narrows the rows, the script applies to rows and names.
void TestSearchWindow::concordanceOfTheSearch()
{
    QAction *open = entry(QStringLiteral("用例(&U)"));
    QVERIFY(open);
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    QVERIFY(menu(QStringLiteral("查看(&V)"))->actions().contains(open));
    search(QStringLiteral("明月"));
    QTest::keyClick(field(), Qt::Key_U, Qt::ControlModifier);
    auto *view = window->findChild<QWidget *>(QStringLiteral("concordance"));
    QVERIFY(view);
    QVERIFY(view->isVisible());
    auto *dockWidget = window->findChild<QDockWidget *>(QStringLiteral("concordanceDock"));
    QCOMPARE(window->dockWidgetArea(dockWidget), Qt::BottomDockWidgetArea);
    auto *kwic = window->findChild<QTableView *>(QStringLiteral("kwic"));
    auto *counts = window->findChild<QTableView *>(QStringLiteral("counts"));
    QVERIFY(kwic && counts);
    QVERIFY(window->findChild<QComboBox *>(QStringLiteral("position")));
    // 静夜思's two, then one in each of 张三's 120.
    QCOMPARE(kwic->model()->rowCount(), 122);
    QCOMPARE(kwic->model()->index(1, 0).data().toString(), QStringLiteral("举头望"));
    QCOMPARE(kwic->model()->index(1, 1).data().toString(), QStringLiteral("明月"));
    QCOMPARE(kwic->model()->index(1, 2).data().toString(), QStringLiteral("，低头思故乡。"));
    QCOMPARE(kwic->model()->index(1, 0).data(Qt::UserRole).toInt(), 1);
    // The script: rows and names.
    browser->displayScript()->setScript(DisplayScript::Traditional);
    QCOMPARE(kwic->model()->index(1, 0).data().toString(), QStringLiteral("舉頭望"));
    QCOMPARE(kwic->model()->index(2, 3).data().toString(), QStringLiteral("張三"));
    QString names;
    for (int r = 0; r < counts->model()->rowCount(); ++r)
        names += counts->model()->index(r, 0).data().toString() + QLatin1Char(' ');
    QVERIFY2(names.contains(QStringLiteral("張三（宋）")), qPrintable(names));
    browser->displayScript()->setScript(DisplayScript::Stored);
    QCOMPARE(kwic->model()->index(2, 3).data().toString(), QStringLiteral("张三"));
    // A click on 唐 narrows the rows to it; another click shows all again.
    int tang = -1;
    for (int r = 0; r < counts->model()->rowCount(); ++r)
        if (counts->model()->index(r, 0).data().toString() == QStringLiteral("唐"))
            tang = r;
    QVERIFY(tang >= 0);
    QCOMPARE(counts->model()->index(tang, 1).data().toString(), QStringLiteral("1"));
    QCOMPARE(counts->model()->index(tang, 2).data().toString(), QStringLiteral("2"));
    const QRect cell = counts->visualRect(counts->model()->index(tang, 0));
    QTest::mouseClick(counts->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(kwic->model()->rowCount(), 2);
    QTest::mouseClick(counts->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(kwic->model()->rowCount(), 122);
    // Enter on a row opens its poem, the word marked.
    kwic->setFocus();
    kwic->setCurrentIndex(kwic->model()->index(2, 0));
    QTest::keyClick(kwic, Qt::Key_Return);
    QCOMPARE(Fixture::box(*browser, "poet")->currentText(), QStringLiteral("张三"));
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("无题之0"));
    // 静夜思's second 明月: that place alone is marked, on the page and in the pane.
    kwic->setCurrentIndex(kwic->model()->index(1, 0));
    QTest::keyClick(kwic, Qt::Key_Return);
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
    auto *page = window->findChild<PoemPage *>(QStringLiteral("poemPage"));
    QVERIFY(page);
    QCOMPARE(page->markedSpans(), (QList<SearchText::Span>{{16, 2}}));
    auto *poem = window->findChild<QTextEdit *>(QStringLiteral("Poem"));
    QVERIFY(poem);
    QCOMPARE(poem->extraSelections().size(), 1);
    QCOMPARE(poem->extraSelections().first().cursor.selectionStart(), 16);
    // A search's result still marks every place.
    Fixture::core(*browser).showFound(1, {QStringLiteral("明月")});
    QCOMPARE(page->markedSpans().size(), 2);
}

// While the concordance is open, a new search's concordance follows once the search's
// count is shown; a search begun before an earlier one was counted is the one it follows.
void TestSearchWindow::concordanceFollowsTheSearch()
{
    search(QStringLiteral("明月"));
    QTest::keyClick(field(), Qt::Key_U, Qt::ControlModifier);
    auto *view = window->findChild<ConcordanceView *>(QStringLiteral("concordance"));
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->words(), QStringList{QStringLiteral("明月")});
    QWidget *focused = QApplication::focusWidget();
    // Not before the count: the results come first.
    field()->setText(QStringLiteral("故乡"));
    QTest::keyClick(field(), Qt::Key_Return);
    QCOMPARE(view->words(), QStringList{QStringLiteral("明月")});
    // A newer search before that count: the earlier one is never followed.
    field()->setText(QStringLiteral("夜"));
    QTest::keyClick(field(), Qt::Key_Return);
    QTRY_VERIFY(model()->count().has_value());
    QTRY_COMPARE(view->words(), QStringList{QStringLiteral("夜")});
    // 月夜's 今夜; 静夜思 holds it in its title alone.
    QTRY_COMPARE(view->kwicView()->model()->rowCount(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(view->words(), QStringList{QStringLiteral("夜")});
    // The focus stays where it was.
    QCOMPARE(QApplication::focusWidget(), focused);
    // Closed, it follows nothing.
    window->findChild<QDockWidget *>(QStringLiteral("concordanceDock"))->hide();
    search(QStringLiteral("明月"));
    QTRY_VERIFY(model()->count().has_value());
    QCoreApplication::processEvents();
    QCOMPARE(view->words(), QStringList{QStringLiteral("夜")});
}

// The counts' columns: tips that say what 诗数 and 次数 count, occurrences per 10,000
// Han characters, and a dynasty without a hit last in either order.
void TestSearchWindow::concordanceCounts()
{
    // The summaries an import writes, unless the run has them already.
    const bool given = qEnvironmentVariableIsSet("LUMO_TEST_SUMMARIES");
    if (!given) {
        for (const QString &statement : CatalogueSummary::createStatements())
            db->exec(statement);
        QString error;
        QVERIFY2(
            CatalogueSummary::fill(db->connection(), QString(), QStringLiteral("counts"), &error),
            qPrintable(error));
    }
    // 几时 is 张三's alone: 宋 120, 唐 none.
    search(QStringLiteral("几时"));
    QTest::keyClick(field(), Qt::Key_U, Qt::ControlModifier);
    auto *counts = window->findChild<QTableView *>(QStringLiteral("counts"));
    QVERIFY(counts);
    QAbstractItemModel *m = counts->model();
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("每万字"));
    QVERIFY(m->headerData(1, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("诗题")));
    QVERIFY(m->headerData(2, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("正文")));
    QVERIFY(!m->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
    const auto rowOf = [&](const QString &name) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == name)
                return r;
        return -1;
    };
    // 张三's 120 texts of 8 Han characters each, 明月几时有，第N首 (the digits are not Han).
    const int song = rowOf(QStringLiteral("宋"));
    QVERIFY(song >= 0);
    QCOMPARE(m->index(song, 2).data().toString(), QStringLiteral("120"));
    QCOMPARE(m->index(song, 3).data().toString(),
             QLocale().toString(120 * 10000.0 / (120 * 7), 'f', 2));
    // 唐 stays, with 0, below every row with a count, whichever the order.
    for (const int column : {0, 1, 2, 3}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            counts->sortByColumn(column, order);
            const int tang = rowOf(QStringLiteral("唐"));
            QCOMPARE(tang, m->rowCount() - 1);
            QCOMPARE(m->index(tang, 2).data().toString(), QStringLiteral("0"));
        }
    }
    counts->sortByColumn(0, Qt::AscendingOrder);
    if (!given)
        for (const QString &table : CatalogueSummary::tables())
            db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
}

// 选本(&A) after 书签: the anthologies, then the school grades; each opens its poems in the
// results, in its own order, and F3 steps through them.
void TestSearchWindow::selectionMenu()
{
    const bool given = qEnvironmentVariableIsSet("LUMO_TEST_SUMMARIES");
    if (!given)
        for (const QString &statement : CatalogueSummary::createStatements())
            db->exec(statement);
    db->exec(QStringLiteral("DELETE FROM catalogue_selection"));
    using Selection = CatalogueSelections::Selection;
    QString error;
    QVERIFY2(
        CatalogueSelections::write(
            db->connection(), QString(),
            {Selection{Selection::Anthology, QStringLiteral("唐诗三百首（蒙学本）"), {123, 1, 2}},
             Selection{Selection::Anthology, QStringLiteral("千家诗"), {2}},
             Selection{Selection::Grade, QStringLiteral("一年级上册"), {124, 1}}},
            &error),
        qPrintable(error));
    buildExposed();
    const QList<QAction *> bar = window->menuBar()->actions();
    QCOMPARE(bar.at(4)->text(), QStringLiteral("选本(&A)"));
    QCOMPARE(bar.at(3)->text(), QStringLiteral("书签(&B)"));
    QMenu *selections = menu(QStringLiteral("选本(&A)"));
    QCOMPARE(entryTexts(selections),
             (QStringList{QStringLiteral("唐诗三百首（蒙学本）"), QStringLiteral("千家诗"),
                          QStringLiteral("-"), QStringLiteral("一年级上册")}));
    entry(selections, QStringLiteral("唐诗三百首（蒙学本）"))->trigger();
    QVERIFY(dock()->isVisible());
    QCOMPARE(model()->poemIds(), (QList<int>{123, 1, 2}));
    QCOMPARE(model()->query(), QStringLiteral("唐诗三百首（蒙学本）"));
    auto *status = dock()->findChild<QLabel *>(QStringLiteral("searchStatus"));
    QVERIFY(status);
    QTRY_COMPARE(status->text(), QStringLiteral("唐诗三百首（蒙学本）：共 3 首"));
    auto *next = window->findChild<QAction *>(QStringLiteral("nextResult"));
    next->trigger();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("相思"));
    next->trigger();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
    // A grade, in its own order.
    entry(selections, QStringLiteral("一年级上册"))->trigger();
    QCOMPARE(model()->poemIds(), (QList<int>{124, 1}));
    next->trigger();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("江雪"));
    db->exec(QStringLiteral("DELETE FROM catalogue_selection"));
    if (!given)
        for (const QString &table : CatalogueSummary::tables())
            db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
}

// The concordance's two CSV files go out as the poem's exports do: from the folder last
// written to, with the word in the name, and the one question before a file is replaced.
void TestSearchWindow::concordanceSaved()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    exporter()->setFolder(folder.path());
    search(QStringLiteral("明月"));
    QTest::keyClick(field(), Qt::Key_U, Qt::ControlModifier);
    auto *view = window->findChild<QWidget *>(QStringLiteral("concordance"));
    QVERIFY(view);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("明月.csv"));
    for (const QString &button : {QStringLiteral("保存统计…"), QStringLiteral("保存用例…")}) {
        QPushButton *save = nullptr;
        for (QPushButton *b : view->findChildren<QPushButton *>())
            if (b->text() == button)
                save = b;
        QVERIFY(save);
        QStringList asked;
        QString proposed, directory;
        {
            ModalAnswer dialogs([&](QDialog *modal, bool first) {
                auto *files = qobject_cast<QFileDialog *>(modal);
                auto *box = qobject_cast<QMessageBox *>(modal);
                if (files) {
                    if (first) {
                        auto *edit = files->findChild<QLineEdit *>("fileNameEdit");
                        proposed = edit ? edit->text() : QString();
                        directory = files->directory().absolutePath();
                        if (edit)
                            edit->setText(QFileInfo(path).fileName());
                    }
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                } else if (box) {
                    asked << box->text();
                    for (QAbstractButton *b : box->buttons())
                        if (b->text() == QStringLiteral("确定"))
                            b->click();
                } else {
                    modal->reject();
                }
            });
            save->click();
        }
        const bool rows = button == QStringLiteral("保存用例…");
        QCOMPARE(proposed, rows ? QStringLiteral("明月用例.csv") : QStringLiteral("明月统计.csv"));
        QCOMPARE(directory, QDir(folder.path()).absolutePath());
        // The second save finds the first's file.
        QCOMPARE(asked, rows ? QStringList{"这个文件已经存在，覆盖它？"} : QStringList());
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("已保存到 %1").arg(QDir::toNativeSeparators(path)));
        // 静夜思's two rows and 张三's 120 after the heading; the counts are a few lines.
        const QStringList lines =
            QString::fromUtf8(TestFiles::read(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(rows ? lines.size() == 123 : lines.size() < 10, qPrintable(lines.join('|')));
    }
}

void TestSearchWindow::resultOpened()
{
    const int historyBefore = db->count(QStringLiteral("history"));
    search(QStringLiteral("明月"));
    QCOMPARE(shownIds().value(0), 1);
    // Enter on a row: the poem of its id, as a choice in the lists would show it.
    results()->setFocus();
    results()->setCurrentIndex(model()->index(0, 0));
    QTest::keyClick(results(), Qt::Key_Return);
    QCOMPARE(Fixture::box(*browser, "dynasty")->currentText(), QStringLiteral("唐"));
    QCOMPARE(Fixture::box(*browser, "poet")->currentText(), QStringLiteral("李白"));
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
    QCOMPARE(Fixture::pane(*browser, "Poem"),
             QStringLiteral("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。"));
    QCOMPARE(Fixture::pane(*browser, "Poet"), QStringLiteral("李白，字太白。"));
    QCOMPARE(db->count(QStringLiteral("history")), historyBefore + 1);
    const auto newest = HistoryStore().newest();
    QVERIFY(newest);
    QCOMPARE(newest->key,
             (PoemKey{QStringLiteral("C"), QStringLiteral("0001"), QStringLiteral("0000")}));
    QVERIFY(statusBarTexts().contains(QStringLiteral("当前为总第1首")));
    // The words marked where they stand, the text itself untouched.
    auto *poem = browser->findChild<QTextEdit *>(QStringLiteral("Poem"));
    QStringList marked;
    for (const QTextEdit::ExtraSelection &s : poem->extraSelections())
        marked << s.cursor.selectedText();
    QCOMPARE(marked, (QStringList{QStringLiteral("明月"), QStringLiteral("明月")}));
    // Another poem by another path: the marks go.
    browser->recordNext();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("月夜"));
    QVERIFY(poem->extraSelections().isEmpty());
    // Back to the same poem by another path: unmarked too.
    browser->recordPrev();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
    QVERIFY(poem->extraSelections().isEmpty());
}

// From the field to a poem with the keyboard alone: Enter, Down into the results, Down to
// the second row, Enter.
void TestSearchWindow::resultChosenByKeys()
{
    QApplication::setActiveWindow(window.get());
    field()->setFocus();
    search(QStringLiteral("明月"));
    QVERIFY(model()->rowCount() >= 2);
    QTest::keyClick(field(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), results());
    QCOMPARE(results()->currentIndex().row(), 0);
    QTest::keyClick(results(), Qt::Key_Down);
    QTest::keyClick(results(), Qt::Key_Return);
    const int id = model()->index(1, 0).data(Qt::UserRole).toInt();
    QVERIFY(statusBarTexts().contains(QStringLiteral("当前为总第%1首").arg(id)));
}

void TestSearchWindow::resultsInTheScriptShown()
{
    const auto cells = [this] {
        QStringList texts;
        for (int column = 0; column < SearchResultModel::ColumnCount; ++column)
            texts << model()->index(0, column).data().toString();
        return texts;
    };
    const QStringList stored{"静夜思", "李白（唐）", "床前明月光，疑是地上霜。"};
    const QStringList traditional{"靜夜思", "李白（唐）", "牀前明月光，疑是地上霜。"};
    search(QStringLiteral("明月 李白"));
    QCOMPARE(cells(), stored);
    // The results on show follow the 查看 menu's choice: the same poems, other texts.
    browser->displayScript()->setScript(DisplayScript::Traditional);
    QCOMPARE(cells(), traditional);
    QCOMPARE(shownIds(), QList<int>{1});
    QCOMPARE(model()
                 ->index(0, SearchResultModel::LineColumn)
                 .data(SearchResultModel::SpansRole)
                 .value<QList<SearchText::Span>>(),
             (QList<SearchText::Span>{{2, 2}}));
    // A search made in it shows its results so from the first page, typed in either script.
    search(QStringLiteral("明月 李白"));
    QCOMPARE(cells(), traditional);
    browser->displayScript()->setScript(DisplayScript::Stored);
    QCOMPARE(cells(), stored);
}

void TestSearchWindow::noIndex()
{
    destroyWindow();
    db->exec(QStringLiteral("RENAME TABLE search_info TO search_info_away"));
    init();
    QVERIFY(!field()->isEnabled());
    QVERIFY(!field()->placeholderText().isEmpty());
    QVERIFY2(field()->toolTip().contains(QStringLiteral("“重建搜索索引…”")),
             qPrintable(field()->toolTip()));
    search(QStringLiteral("明月"));
    QVERIFY(!dock()->isVisible());
    // An index swapped in is found when the window is next activated.
    db->exec(QStringLiteral("RENAME TABLE search_info_away TO search_info"));
    QEvent activation(QEvent::ActivationChange);
    QApplication::setActiveWindow(window.get());
    QApplication::sendEvent(window.get(), &activation);
    QVERIFY(field()->isEnabled());
}

void TestSearchWindow::brokenIndex()
{
    // The head lost: the first rows come from the first part, the rest cannot.
    const QString head = SearchIndex::headTable(SearchIndex::info(db->connection())->set);
    db->exec(QStringLiteral("RENAME TABLE %1 TO search_head_away").arg(head));
    search(QStringLiteral("静夜思"));
    QCOMPARE(shownIds(), QList<int>{1});
    while (model()->isCounting())
        QCoreApplication::processEvents();
    QVERIFY(!field()->isEnabled());
    QVERIFY2(field()->toolTip().contains(QStringLiteral("“重建搜索索引…”")),
             qPrintable(field()->toolTip()));
    auto *status = dock()->findChild<QLabel *>(QStringLiteral("searchStatus"));
    QVERIFY2(status->text().contains(QStringLiteral("搜索失败")), qPrintable(status->text()));
    QVERIFY2(status->text().contains(QStringLiteral("“重建搜索索引…”")),
             qPrintable(status->text()));
    db->exec(QStringLiteral("RENAME TABLE search_head_away TO %1").arg(head));
}

void TestSearchWindow::intactIndexChecked()
{
    // The window compares the index's probes in the background, once it is open.
    auto *check = window->findChild<SearchIndexCheck *>();
    QVERIFY(check);
    // In the background, on a server busy with the other tests.
    QTRY_VERIFY_WITH_TIMEOUT(!check->isRunning(), 60000);
    QVERIFY(field()->isEnabled());
    search(QStringLiteral("明月"));
    QCOMPARE(shownIds().value(0), 1);
}

void TestSearchWindow::staleRowsSearchedAgain()
{
    search(QStringLiteral("静夜思"));
    QCOMPARE(shownIds(), QList<int>{1});
    const QString before = model()->index(0, 0).data(SearchResultModel::VersionRole).toString();
    QVERIFY(!before.isEmpty());
    // A re-import meanwhile, after which 静夜思 and 月夜 have each other's running numbers.
    const auto swapIds = [this] {
        for (const char *table : {"tsc", "poem"}) {
            const QString t = QLatin1String(table);
            db->exec(QStringLiteral("UPDATE %1 SET id = 0 WHERE id = 1").arg(t));
            db->exec(QStringLiteral("UPDATE %1 SET id = 1 WHERE id = 2").arg(t));
            db->exec(QStringLiteral("UPDATE %1 SET id = 2 WHERE id = 0").arg(t));
        }
        Importer importer;
        QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    };
    swapIds();
    QVERIFY(SearchIndex::info(db->connection())->version != before);
    // The old row is not opened by its old number, which is 月夜's now: the search runs
    // again, and its row opens 静夜思.
    results()->setFocus();
    results()->setCurrentIndex(model()->index(0, 0));
    QTest::keyClick(results(), Qt::Key_Return);
    QVERIFY(Fixture::box(*browser, "caption")->currentText() != QStringLiteral("月夜"));
    QCOMPARE(shownIds(), QList<int>{2});
    QVERIFY(model()->index(0, 0).data(SearchResultModel::VersionRole).toString() != before);
    results()->setCurrentIndex(model()->index(0, 0));
    QTest::keyClick(results(), Qt::Key_Return);
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
    swapIds();
}

void TestSearchWindow::damagedIndex()
{
    // A lexicon cut short leaves every table readable and finds fewer poems: here the
    // build's record says one more than the engine finds.
    const QString probes = SearchIndex::probeTable(SearchIndex::info(db->connection())->set);
    const QString change = QStringLiteral(
        "UPDATE %1 SET hits = hits %2 1 WHERE part = 1 AND field = 'all' AND probe = '月'");
    db->exec(change.arg(probes, QStringLiteral("+")));
    destroyWindow();
    buildExposed();
    QTRY_VERIFY(!field()->isEnabled());
    QVERIFY2(field()->placeholderText().contains(QStringLiteral("损坏")),
             qPrintable(field()->placeholderText()));
    QVERIFY2(field()->toolTip().contains(QStringLiteral("“重建搜索索引…”")),
             qPrintable(field()->toolTip()));
    QVERIFY2(field()->toolTip().contains(QStringLiteral("月")), qPrintable(field()->toolTip()));
    // Activating the window again leaves it off: the same index, the same damage.
    QEvent activation(QEvent::ActivationChange);
    QApplication::setActiveWindow(window.get());
    QApplication::sendEvent(window.get(), &activation);
    QVERIFY(!field()->isEnabled());
    db->exec(change.arg(probes, QStringLiteral("-")));
}

// Built for another catalogue: the import's stamp names another version.
void TestSearchWindow::outOfDateIndex()
{
    destroyWindow();
    // The catalogue stamped anew, as an import that wrote no index would leave it.
    qputenv("LUMO_TEST_SUMMARIES", "1");
    Fixture::ready(*db);
    qunsetenv("LUMO_TEST_SUMMARIES");
    QVERIFY(db->count(QStringLiteral("catalogue_info")) > 0);
    init();
    QVERIFY(!field()->isEnabled());
    QCOMPARE(field()->placeholderText(), QStringLiteral("搜索不可用：搜索索引已过期"));
    QVERIFY2(field()->toolTip().contains(QStringLiteral("“重建搜索索引…”")),
             qPrintable(field()->toolTip()));
    // Back to the catalogue without a stamp, which the index matches.
    for (const QString &table : CatalogueSummary::tables())
        db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    destroyWindow();
    init();
    QVERIFY(field()->isEnabled());
}

// An index whose texts were normalized otherwise than a query is now: one of a build
// before the variant fold (no column), or of another variant table. Off, saying why,
// until it is rebuilt.
void TestSearchWindow::otherNormalization_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("built before the fold") << "ALTER TABLE search_info DROP COLUMN normalization";
    QTest::newRow("another table")
        << "UPDATE search_info SET normalization = 't2s+nfkc+variants:000000000000'";
}

void TestSearchWindow::otherNormalization()
{
    QFETCH(QString, change);
    destroyWindow();
    db->exec(change);
    const Reply<SearchIndex::Info> index = SearchIndex::info(db->connection());
    QVERIFY(index);
    QVERIFY(SearchIndex::isOtherNormalization(*index));
    init();
    QVERIFY(!field()->isEnabled());
    QCOMPARE(field()->placeholderText(), QStringLiteral("搜索不可用：搜索索引需要重建"));
    QVERIFY2(field()->toolTip().contains(QStringLiteral("异体字")), qPrintable(field()->toolTip()));
    QVERIFY2(field()->toolTip().contains(QStringLiteral("“重建搜索索引…”")),
             qPrintable(field()->toolTip()));
    // The rebuild writes the index in the normalization of now.
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    QCOMPARE(SearchIndex::info(db->connection())->normalization, SearchText::version());
    destroyWindow();
    init();
    QVERIFY(field()->isEnabled());
    search(QStringLiteral("万径人踪灭"));
    QCOMPARE(shownIds(), QList<int>{124});
    // Another one swapped in behind the window's back: the next search refuses it and
    // says why.
    const QString kept = SearchText::version();
    db->exec(QStringLiteral("UPDATE search_info SET normalization = 't2s+nfkc'"));
    search(QStringLiteral("万径人踪灭"));
    QVERIFY(!field()->isEnabled());
    QCOMPARE(field()->placeholderText(), QStringLiteral("搜索不可用：搜索索引需要重建"));
    db->exec(QStringLiteral("UPDATE search_info SET normalization = ?"), {kept});
}

// The variant fold in the rows and in the poem pane: 径 finds 逕 and is marked on it.
void TestSearchWindow::variantFoundAndMarked()
{
    search(QStringLiteral("万径人踪灭"));
    QCOMPARE(shownIds(), QList<int>{124});
    const QModelIndex line = model()->index(0, SearchResultModel::LineColumn);
    QCOMPARE(line.data().toString(), QStringLiteral("千山鳥飛絕，萬逕人蹤滅。"));
    QCOMPARE(line.data(SearchResultModel::SpansRole).value<QList<SearchText::Span>>(),
             (QList<SearchText::Span>{{6, 5}}));
    search(QStringLiteral("径"));
    QCOMPARE(shownIds(), QList<int>{124});
    results()->setFocus();
    results()->setCurrentIndex(model()->index(0, 0));
    QTest::keyClick(results(), Qt::Key_Return);
    // Shown as stored, marked where the folded word stands.
    QCOMPARE(Fixture::pane(*browser, "Poem"), QStringLiteral("千山鳥飛絕，萬逕人蹤滅。"));
    auto *poem = browser->findChild<QTextEdit *>(QStringLiteral("Poem"));
    QStringList marked;
    for (const QTextEdit::ExtraSelection &sel : poem->extraSelections())
        marked << sel.cursor.selectedText();
    QCOMPARE(marked, QStringList{QStringLiteral("逕")});
}

// 系统 → 重建搜索索引… runs the importer's rebuild in the import's progress dialog; the
// field is back at once. (Its cancel is ImportRun's, tested with the importer.)
void TestSearchWindow::rebuildFromMenu()
{
    destroyWindow();
    db->exec(QStringLiteral("RENAME TABLE search_info TO search_info_away"));
    init();
    QVERIFY(!field()->isEnabled());

    QStringList seen;
    {
        ModalAnswer answer(
            [&](QDialog *dialog, bool first) {
                if (first)
                    seen << QString::fromLatin1(dialog->metaObject()->className());
                // The progress stays up by itself until the run has ended.
                if (qobject_cast<QProgressDialog *>(dialog))
                    return;
                if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    seen << box->text();
                dialog->reject();
            },
            // A rebuild beside other test programs can take a while.
            60000);
        QAction *entry =
            WindowFixture::entry(menu(QStringLiteral("系统(&S)")), QStringLiteral("重建搜索索引…"));
        QVERIFY(entry);
        entry->trigger();
        QVERIFY(!answer.timedOut());
    }
    QCOMPARE(seen, QStringList{"RunDialog"});
    db->exec(QStringLiteral("DROP TABLE search_info_away"));
    QVERIFY(field()->isEnabled());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("搜索索引已重建。"));
    search(QStringLiteral("静夜思"));
    QCOMPARE(shownIds(), QList<int>{1});
}

void TestSearchWindow::poetRows()
{
    // The query is a poet's name: the poet's row first, then the poet's poems.
    search(QStringLiteral("张三"));
    QCOMPARE(model()->index(0, SearchResultModel::TitleColumn).data().toString(),
             QStringLiteral("张三（宋）· 120 首"));
    QCOMPARE(model()->index(0, 0).data(Qt::UserRole).toInt(), 0);
    QCOMPARE(model()->index(0, 0).data(SearchResultModel::PoetRole).toStringList(),
             (QStringList{QStringLiteral("E"), QStringLiteral("0001")}));
    QCOMPARE(shownIds().mid(0, 3), (QList<int>{0, 3, 4}));
    QVERIFY(model()->index(1, 0).data(SearchResultModel::PoetRole).isNull());
    // Activating it chooses the poet in the lists, as the poet list does.
    results()->setFocus();
    results()->setCurrentIndex(model()->index(0, 0));
    QTest::keyClick(results(), Qt::Key_Return);
    QCOMPARE(Fixture::box(*browser, "dynasty")->currentText(), QStringLiteral("宋"));
    QCOMPARE(Fixture::box(*browser, "poet")->currentText(), QStringLiteral("张三"));
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("无题之0"));
    // Another query has no poets' rows: its title's hit first.
    search(QStringLiteral("月夜"));
    QCOMPARE(shownIds(), QList<int>{2});
}

void TestSearchWindow::headingAsTyped()
{
    search(QStringLiteral("靜夜思"));
    QCOMPARE(shownIds(), QList<int>{1});
    while (model()->isCounting())
        QCoreApplication::processEvents();
    auto *status = window->findChild<QLabel *>(QStringLiteral("searchStatus"));
    QTRY_COMPARE(status->text(), QStringLiteral("含“靜夜思”的作品共 1 首"));
}

void TestSearchWindow::anthologyMarked()
{
    // An anthology holds 相思: the delegate draws 「选」 after its title, the anthologies in
    // the mark's tool tip; the cell's text stays the title.
    db->exec(QStringLiteral("UPDATE poem SET memo = ? WHERE id = 123"),
             {QStringLiteral("选本：唐诗三百首、千家诗\n标签：写景")});
    search(QStringLiteral("相思"));
    QCOMPARE(shownIds(), QList<int>{123});
    const QModelIndex title = model()->index(0, SearchResultModel::TitleColumn);
    QCOMPARE(title.data().toString(), QStringLiteral("相思"));
    QCOMPARE(title.data(Qt::ToolTipRole).toString(), QStringLiteral("相思"));
    QCOMPARE(title.data(SearchResultModel::AnthologiesRole).toStringList(),
             (QStringList{QStringLiteral("唐诗三百首"), QStringLiteral("千家诗")}));
    QVERIFY(!model()
                 ->index(0, SearchResultModel::PoetColumn)
                 .data(SearchResultModel::AnthologiesRole)
                 .isValid());
    auto *delegate = qobject_cast<HitDelegate *>(results()->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    option.initFrom(results());
    option.rect = results()->visualRect(title);
    const QRect mark = delegate->markRect(option, title);
    QVERIFY(!mark.isEmpty());
    QVERIFY(option.rect.intersects(mark));
    QCOMPARE(HitDelegate::mark(), QStringLiteral("「选」"));
    QCOMPARE(HitDelegate::markToolTip({QStringLiteral("唐诗三百首"), QStringLiteral("千家诗")}),
             QStringLiteral("选本：唐诗三百首、千家诗"));
    // A poem that no anthology holds has none.
    search(QStringLiteral("江雪"));
    QCOMPARE(shownIds(), QList<int>{124});
    QVERIFY(delegate->markRect(option, model()->index(0, SearchResultModel::TitleColumn)).isNull());
    db->exec(QStringLiteral("UPDATE poem SET memo = 'memo 123' WHERE id = 123"));
}

void TestSearchWindow::repeatsNoted()
{
    // 相思 carried twice more under other titles or poets (重出): its row stays its own, the
    // delegate notes "（另见 2 处）" after the title; the hits are the same.
    search(QStringLiteral("相思"));
    const QList<int> before = shownIds();
    db->exec(
        QStringLiteral("INSERT INTO repeat_poem (id, dynastyno, poetno, poemno, grp, entry, "
                       "corpus, others) VALUES (123, 'C', '0003', '0000', 123, 0, '全唐诗', 2)"));
    search(QStringLiteral("相思"));
    QCOMPARE(shownIds(), before);
    const QModelIndex title = model()->index(0, SearchResultModel::TitleColumn);
    QCOMPARE(title.data().toString(), QStringLiteral("相思"));
    QCOMPARE(title.data(SearchResultModel::RepeatsRole).toInt(), 2);
    QVERIFY(!model()
                 ->index(0, SearchResultModel::PoetColumn)
                 .data(SearchResultModel::RepeatsRole)
                 .isValid());
    auto *delegate = qobject_cast<HitDelegate *>(results()->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    option.initFrom(results());
    option.rect = results()->visualRect(title);
    const QRect note = delegate->repeatRect(option, title);
    QVERIFY(!note.isEmpty());
    QVERIFY(option.rect.intersects(note));
    // No anthology mark: the note stands right after the title.
    QVERIFY(delegate->markRect(option, title).isNull());
    QCOMPARE(HitDelegate::repeatNote(2), QStringLiteral("（另见 2 处）"));
    // With the anthologies' mark too, the note after it.
    db->exec(QStringLiteral("UPDATE poem SET memo = ? WHERE id = 123"),
             {QStringLiteral("选本：唐诗三百首")});
    search(QStringLiteral("相思"));
    const QModelIndex marked = model()->index(0, SearchResultModel::TitleColumn);
    option.rect = results()->visualRect(marked);
    QVERIFY(delegate->markRect(option, marked).right()
            < delegate->repeatRect(option, marked).left());
    db->exec(QStringLiteral("UPDATE poem SET memo = 'memo 123' WHERE id = 123"));
    db->exec(QStringLiteral("DELETE FROM repeat_poem"));
    // Without the table (an older import's tables), no note and the same hits.
    db->exec(QStringLiteral("DROP TABLE repeat_poem"));
    search(QStringLiteral("相思"));
    QCOMPARE(shownIds(), before);
    QVERIFY(!model()
                 ->index(0, SearchResultModel::TitleColumn)
                 .data(SearchResultModel::RepeatsRole)
                 .isValid());
    QVERIFY(Schema::create(db->connection()));
}

void TestSearchWindow::foundThroughAnAnthology()
{
    // 春來發幾枝 is in the anthology's text alone: its line, with its source.
    search(QStringLiteral("春来发几枝"));
    QCOMPARE(shownIds(), QList<int>{123});
    QCOMPARE(model()->index(0, SearchResultModel::LineColumn).data().toString(),
             QStringLiteral("紅豆生南國，春來發幾枝。（见《唐诗三百首（蒙学本）》）"));
    const auto spans = model()
                           ->index(0, SearchResultModel::LineColumn)
                           .data(SearchResultModel::SpansRole)
                           .value<QList<SearchText::Span>>();
    QCOMPARE(spans, (QList<SearchText::Span>{{6, 5}}));
    // A word of the poem's own text: its own line.
    search(QStringLiteral("红豆"));
    QCOMPARE(model()->index(0, SearchResultModel::LineColumn).data().toString(),
             QStringLiteral("紅豆生南國，秋來發故枝。"));
    // Opened from the anthology's hit: the poem pane keeps the poem's own text, the notes
    // show the anthology's, its difference and the words marked.
    search(QStringLiteral("春来发几枝"));
    results()->setFocus();
    results()->setCurrentIndex(model()->index(0, 0));
    QTest::keyClick(results(), Qt::Key_Return);
    QCOMPARE(Fixture::pane(*browser, "Poem"), QStringLiteral("紅豆生南國，秋來發故枝。"));
    auto *memo = browser->findChild<QTextEdit *>(QStringLiteral("Memo"));
    QVERIFY(memo->toPlainText().contains(QStringLiteral("见《唐诗三百首（蒙学本）》：相思")));
    QVERIFY(memo->toPlainText().contains(QStringLiteral("紅豆生南國，春來發幾枝。")));
    // The runs of the notes marked as found and as differing.
    QString found, differing;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().background().color() == QColor(0xff, 0xe0, 0x82))
                found += f.text();
            if (f.charFormat().fontUnderline())
                differing += f.text();
        }
    }
    QCOMPARE(found, QStringLiteral("春來發幾枝"));
    QCOMPARE(differing, QStringLiteral("春幾"));
}

void TestSearchWindow::stepThroughResults()
{
    auto *next = window->findChild<QAction *>(QStringLiteral("nextResult"));
    auto *previous = window->findChild<QAction *>(QStringLiteral("previousResult"));
    QVERIFY(next && previous);
    QCOMPARE(next->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(previous->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    // Two hits, the dock closed: nothing before the first; the first, the second, then the end.
    search(QStringLiteral("夜"));
    dock()->hide();
    QCOMPARE(model()->poemIds(), (QList<int>{1, 2}));
    previous->trigger();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已是第一个搜索结果"));
    next->trigger();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
    next->trigger();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("月夜"));
    // With the words marked, as a result opened from the dock.
    auto *poem = browser->findChild<QTextEdit *>(QStringLiteral("Poem"));
    QCOMPARE(poem->extraSelections().size(), 1);
    next->trigger();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已是最后一个搜索结果"));
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("月夜"));
    previous->trigger();
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
    previous->trigger();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已是第一个搜索结果"));
    QCOMPARE(Fixture::box(*browser, "caption")->currentText(), QStringLiteral("静夜思"));
}

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
