// The reader while its server is away, frozen or holding a lock, on a private server of
// this test's own: what it shows stays, what it could not do is reported, no command
// waits long, and the first command after the server is back works as if nothing had
// happened.

#include "browser/LumoWidget.h"
#include "concordance/ConcordanceHits.h"
#include "concordanceui/ConcordanceDock.h"
#include "concordanceui/ConcordanceView.h"
#include "db/DbSettings.h"
#include "db/DraftStore.h"
#include "db/NoteStore.h"
#include "db/ServerWatch.h"
#include "db/Sql.h"
#include "db/SqlAction.h"
#include "dialogs/NoteEditor.h"
#include "drafts/DraftFolder.h"
#include "drafts/DraftKeeper.h"
#include "import/Importer.h"
#include "mainwindow/LumoMainWindow.h"
#include "reader/ReaderCore.h"
#include "search/GroongaCommand.h"
#include "search/PoemSearch.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexCheck.h"
#include "search/SearchSession.h"
#include "tests/Fixture.h"
#include "tests/ModalAnswer.h"
#include "tests/PrivateServer.h"
#include "tests/Rescue.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlError>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

const QString noAnswer = QStringLiteral("数据库没有回应，请稍后再试。");
// Seconds: the reader's time-out here, shorter than its own, so that an outage costs less.
constexpr int timeout = 2;

const QMap<QString, std::function<void(LumoWidget &)>> &commands()
{
    static const QMap<QString, std::function<void(LumoWidget &)>> all{
        {QStringLiteral("pick a poem"), [](LumoWidget &w) { Fixture::choose(w, "caption", 2); }},
        {QStringLiteral("pick a dynasty"), [](LumoWidget &w) { Fixture::choose(w, "dynasty", 1); }},
        {QStringLiteral("next"), [](LumoWidget &w) { w.recordNext(); }},
        {QStringLiteral("previous"), [](LumoWidget &w) { w.recordPrev(); }},
        {QStringLiteral("history back"), [](LumoWidget &w) { w.historyPrev(); }},
        {QStringLiteral("clear the history"), [](LumoWidget &w) { w.clearHistory(); }},
        {QStringLiteral("select the bookmark"),
         [](LumoWidget &w) {
             w.selectBookmark(Bookmark(QStringLiteral("C"), QStringLiteral("0002"),
                                       QStringLiteral("0000"), QStringLiteral("唐-杜甫-春望")));
         }},
        {QStringLiteral("add a bookmark"), [](LumoWidget &w) { w.addBookmark(); }},
        {QStringLiteral("delete the bookmark"),
         [](LumoWidget &w) {
             BookmarkList checked;
             checked.append(Bookmark(QStringLiteral("C"), QStringLiteral("0002"),
                                     QStringLiteral("0000"), QStringLiteral("唐-杜甫-春望")));
             w.deleteBookmarks(checked);
         }},
        // A result of the search, and a row of the concordance: one place of the word.
        {QStringLiteral("show a found poem"),
         [](LumoWidget &w) { w.reader()->showFound(4, {QStringLiteral("春望")}); }},
        {QStringLiteral("open a concordance row"),
         [](LumoWidget &w) { w.reader()->showFound(5, {QStringLiteral("水调")}, 0); }},
    };
    return all;
}

} // namespace

class TestOutage : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void serverStopped_data();
    void serverStopped();
    void serverFrozen();
    void queuedCommandsUnderFreeze();
    void tableLocked_data();
    void tableLocked();
    void timedOutInsertNotRepeated();
    void searchUnderOutage();
    void partUnansweredIsNoAnswer();
    void concordanceCountedAgain();
    void engineFileGoneUnderWindow();
    void noteKeptWhenTheWriteFails();
    void draftKeptUnderOutage_data();
    void draftKeptUnderOutage();

private:
    // Everything the window shows of the reader: the lists, the panes, the status labels
    // and which commands are enabled.
    QStringList view() const;

    PrivateServer server;
    std::optional<TestDb> db;
};

void TestOutage::initTestCase()
{
    QVERIFY(server.start());
    settingsFrom(server.configHome());
    qputenv("LUMO_DB_TIMEOUT", QByteArray::number(timeout));
    QCOMPARE(DbSettings::load().timeout, timeout);
    db.emplace();
    QVERIFY(db->isOpen());
}

void TestOutage::cleanup()
{
    reset();
}

void TestOutage::cleanupTestCase()
{
    db.reset();
}

// 李白 with three poems, 杜甫 and 苏轼 with one each; two history entries, the newer at
// 早发白帝城 (poem 2), where the reader opens; 杜甫's poem bookmarked.
void TestOutage::init()
{
    QVERIFY(server.start());
    TestDb &d = *db;
    Fixture::reset(d);
    Fixture::poem(d, 1, "C", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(d, 2, "C", "唐", "0001", "李白", "0001", "早发白帝城");
    Fixture::poem(d, 3, "C", "唐", "0001", "李白", "0002", "将进酒");
    Fixture::poem(d, 4, "C", "唐", "0002", "杜甫", "0000", "春望");
    Fixture::poem(d, 5, "E", "宋", "0001", "苏轼", "0000", "水调歌头");
    Fixture::biography(d, "C", "0001", "李白的生平");
    const QDateTime now = QDateTime::currentDateTime();
    Fixture::historyEntry(d, "C", "0001", "0000", now.addSecs(-7200));
    Fixture::historyEntry(d, "C", "0001", "0001", now.addSecs(-3600));
    Fixture::bookmarkRow(d, "C", "0002", "0000");
    Fixture::ready(d);
}

QStringList TestOutage::view() const
{
    QStringList shown;
    for (const char *list : {"dynasty", "poet", "caption"}) {
        QComboBox *box = Fixture::box(*browser, list);
        shown << QStringLiteral("%1: %2 of %3")
                     .arg(QLatin1String(list), box->currentText())
                     .arg(box->count());
    }
    for (const char *pane : {"Poem", "Memo", "Poet"})
        shown << Fixture::pane(*browser, pane);
    shown << statusBarTexts();
    for (QAction *action : window->findChildren<QAction *>()) {
        if (!action->statusTip().isEmpty())
            shown << action->statusTip()
                    + (action->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    }
    return shown;
}

void TestOutage::serverStopped_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");

    const QString bookmarkNotSaved = QStringLiteral("书签未能保存，请稍后再试。");
    const QString bookmarkNotDeleted = QStringLiteral("书签未能删除，请稍后再试。");
    const QString historyNotCleared = QStringLiteral("阅读记录未能清除，请稍后再试。");
    QTest::newRow("pick, then next") << "pick a poem" << noAnswer << "next";
    QTest::newRow("pick, then history") << "pick a poem" << noAnswer << "history back";
    QTest::newRow("dynasty, then previous") << "pick a dynasty" << noAnswer << "previous";
    QTest::newRow("next") << "next" << noAnswer << "next";
    QTest::newRow("history") << "history back" << noAnswer << "history back";
    QTest::newRow("bookmark") << "select the bookmark" << noAnswer << "select the bookmark";
    QTest::newRow("add bookmark") << "add a bookmark" << bookmarkNotSaved << "add a bookmark";
    QTest::newRow("delete bookmark")
        << "delete the bookmark" << bookmarkNotDeleted << "select the bookmark";
    QTest::newRow("clear history") << "clear the history" << historyNotCleared << "history back";
    QTest::newRow("found poem") << "show a found poem" << noAnswer << "show a found poem";
    QTest::newRow("concordance row")
        << "open a concordance row" << noAnswer << "open a concordance row";
}

// A command against a stopped server changes nothing that the window shows and says why;
// once the server is back, the next command does what it does without the outage.
void TestOutage::serverStopped()
{
    QFETCH(QString, during);
    QFETCH(QString, message);
    QFETCH(QString, after);

    QStringList expected;
    QStringList expectedView;
    {
        build();
        SignalLog log(browser);
        commands()[after](*browser);
        expected = log.take();
        expectedView = view();
    }
    destroyWindow();
    init();

    build();
    LumoWidget &w = *browser;
    SignalLog log(&w);
    const QStringList before = view();

    QVERIFY(server.stop());
    commands()[during](w);
    QCOMPARE(log.take(), QStringList{QStringLiteral("databaseError(%1)").arg(message)});
    QCOMPARE(view(), before);
    QCOMPARE(window->statusBar()->currentMessage(), message);

    QVERIFY(server.start());
    commands()[after](w);
    QCOMPARE(log.take(), expected);
    QCOMPARE(view(), expectedView);
}

// A frozen server (SIGSTOP): each command gives up after a time-out of its own, the read
// time-out of the open connection and then the connect time-out of a new one.
void TestOutage::serverFrozen()
{
    build();
    LumoWidget &w = *browser;
    SignalLog log(&w);
    const QStringList before = view();

    QVERIFY(server.freeze());
    const Rescue rescue(60, server.thawCommand());
    w.recordNext();
    w.historyPrev();
    QVERIFY2(!rescue.acted(), "a command waited for the server to wake");
    QCOMPARE(log.take(),
             (QStringList{QStringLiteral("databaseError(%1)").arg(noAnswer),
                          QStringLiteral("databaseError(%1)").arg(noAnswer)}));
    QCOMPARE(view(), before);

    QVERIFY(server.thaw());
    // Asked again once a check in the background has found it answering.
    QTRY_VERIFY_WITH_TIMEOUT(ServerWatch::answering(QSqlDatabase::defaultConnection), 10000);
    w.recordNext();
    QCOMPARE(log.last(QStringLiteral("poemIndex")), QStringLiteral("3"));
    QCOMPARE(log.of(QStringLiteral("databaseError")), QStringList());
    // The command that worked takes "not answering" off the status bar.
    QCOMPARE(window->statusBar()->currentMessage(), QString());
}

// Five clicks of ▶ in 1.2 s against a frozen server: the first waits out one time-out, the
// others fail at once and say so, so the window stalls for one time-out, not five. Measured
// as a window manager's ping would find it: a timer every 20 ms, and how long its ticks
// stayed away.
void TestOutage::queuedCommandsUnderFreeze()
{
    build();
    SignalLog log(browser);
    QAction *next = action(QStringLiteral("下一首记录"));
    QVERIFY(next && next->isEnabled());

    QVERIFY(server.freeze());
    const Rescue rescue(60, server.thawCommand());
    // A failed check ends the test here: the server must not stay frozen behind it.
    auto thaw = qScopeGuard([&] { server.thaw(); });
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 stalled = 0;
    qint64 longest = 0;
    QTimer ping;
    ping.setInterval(20);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const qint64 gap = now - lastTick;
        lastTick = now;
        longest = qMax(longest, gap);
        // A tick a little late is no stall.
        if (gap > 100)
            stalled += gap;
    });
    ping.start();
    int clicks = 0;
    for (int i = 0; i < 5; ++i)
        QTimer::singleShot(i * 300, next, [&] {
            next->trigger();
            ++clicks;
        });
    QTRY_COMPARE_WITH_TIMEOUT(clicks, 5, 60000);
    QTest::qWait(200);
    ping.stop();
    QVERIFY2(!rescue.acted(), "a command waited for the server to wake");
    // One time-out, not one per queued click.
    QVERIFY2(stalled < 2 * timeout * 1000,
             qPrintable(QStringLiteral("stalled %1 ms, longest %2 ms").arg(stalled).arg(longest)));
    QCOMPARE(log.of(QStringLiteral("databaseError")),
             QStringList(5, QStringLiteral("databaseError(%1)").arg(noAnswer)));
    qInfo("five queued clicks against a frozen server: stalled %lld ms, longest %lld ms", stalled,
          longest);

    QVERIFY(server.thaw());
    QTRY_VERIFY_WITH_TIMEOUT(ServerWatch::answering(QSqlDatabase::defaultConnection), 10000);
    log.clear();
    next->trigger();
    QCOMPARE(log.last(QStringLiteral("poemIndex")), QStringLiteral("3"));
    QCOMPARE(log.of(QStringLiteral("databaseError")), QStringList());
}

void TestOutage::tableLocked_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("index");

    // The first statement of the step waits; the bookmark's poem is shown only after its
    // lists and biography have been read, and all of that is put back.
    QTest::newRow("catalogue") << "tsc"
                               << "next"
                               << "3";
    QTest::newRow("texts") << "poem"
                           << "select the bookmark"
                           << "4";
    QTest::newRow("found poem's texts") << "poem"
                                        << "show a found poem"
                                        << "4";
}

// A table locked by another client: the command gives up after the session's lock wait,
// and within it the statements after the one that waited are not sent at all.
void TestOutage::tableLocked()
{
    QFETCH(QString, table);
    QFETCH(QString, command);
    QFETCH(QString, index);

    build();
    LumoWidget &w = *browser;
    SignalLog log(&w);
    const QStringList before = view();

    QSqlQuery id = db->exec(QStringLiteral("SELECT CONNECTION_ID()"));
    QVERIFY(id.next());
    db->exec(QStringLiteral("LOCK TABLES %1 WRITE").arg(table));
    auto unlock = qScopeGuard([&] { db->exec(QStringLiteral("UNLOCK TABLES")); });
    const Rescue rescue(
        60,
        server.queryCommand(QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong())));

    commands()[command](w);
    QVERIFY2(!rescue.acted(), "a command waited for the lock");
    QCOMPARE(log.of(QStringLiteral("databaseError")),
             QStringList{QStringLiteral("databaseError(%1)").arg(noAnswer)});
    QCOMPARE(view(), before);
    {
        const SqlAction action;
        // The server gives up on the lock before the reader gives up on the server, so
        // the connection lives on.
        const QSqlQuery locked = Sql::run(QStringLiteral("SELECT id FROM %1").arg(table));
        QCOMPARE(locked.lastError().nativeErrorCode(), QStringLiteral("1205"));
        QVERIFY(!SqlAction::answered());
        const quint64 sent = Sql::statementCount();
        QVERIFY(!Sql::run(QStringLiteral("SELECT 1")).isActive());
        QCOMPARE(Sql::statementCount(), sent);
    }
    QVERIFY(!rescue.acted());
    unlock.dismiss();
    db->exec(QStringLiteral("UNLOCK TABLES"));

    {
        const SqlAction action;
        QVERIFY(Sql::run(QStringLiteral("SELECT 1")).isActive());
    }
    log.clear();
    commands()[command](w);
    QCOMPARE(log.last(QStringLiteral("poemIndex")), index);
    QCOMPARE(log.of(QStringLiteral("databaseError")), QStringList());
}

// The server takes longer over an insert than the reader waits for its answer: it may have
// been made, so it is not sent a second time.
void TestOutage::timedOutInsertNotRepeated()
{
    build();
    LumoWidget &w = *browser;
    SignalLog log(&w);
    const QStringList before = view();
    db->exec(
        QStringLiteral(
            "CREATE TRIGGER `%1`.slow_bookmark BEFORE INSERT ON `%1`.bookmark FOR EACH ROW SET "
            "@slept = SLEEP(%2)")
            .arg(db->memory())
            .arg(timeout + 2));
    auto dropTrigger = qScopeGuard(
        [&] { db->exec(QStringLiteral("DROP TRIGGER `%1`.slow_bookmark").arg(db->memory())); });

    w.addBookmark();
    QCOMPARE(log.of(QStringLiteral("databaseError")),
             QStringList{QStringLiteral("databaseError(书签未能保存，请稍后再试。)")});
    QCOMPARE(view(), before);
    // The server goes on with the insert after the reader has stopped waiting.
    auto inserting = [&] {
        QSqlQuery q = db->exec(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist "
                           "WHERE id <> CONNECTION_ID() AND command IN ('Query', 'Execute')"));
        return !q.next() || q.value(0).toInt() > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!inserting(), 60000);
    QCOMPARE(db->count(QStringLiteral("bookmark")), 2);
}

// A search while the server is stopped says that the server does not answer, and why; the
// field stays usable, also when the window looks for the index meanwhile; the first search
// once the server is back finds, and the status bar's "not answering" goes with it.
void TestOutage::searchUnderOutage()
{
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    buildExposed();
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("search"));
    auto *status = window->findChild<QLabel *>(QStringLiteral("searchStatus"));
    QVERIFY(field && status);
    QVERIFY(field->isEnabled());
    const QString tip = field->toolTip();
    auto search = [&](const QString &query) {
        field->setText(query);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // The window looks for the index whenever it is activated.
    auto activate = [&] {
        QEvent activation(QEvent::ActivationChange);
        QApplication::setActiveWindow(window.get());
        QApplication::sendEvent(window.get(), &activation);
    };

    QVERIFY(server.stop());
    browser->recordNext();
    QCOMPARE(window->statusBar()->currentMessage(), noAnswer);
    search(QStringLiteral("李白"));
    const QString failure = status->text();
    QVERIFY2(failure.contains(QStringLiteral("数据库没有回应（")), qPrintable(failure));
    // The driver's reason follows, not nothing.
    QVERIFY2(!failure.endsWith(QStringLiteral("（）")) && failure.size() > 20, qPrintable(failure));
    QVERIFY2(!failure.contains(QStringLiteral("rebuild-search")), qPrintable(failure));
    activate();
    QVERIFY(field->isEnabled());
    QCOMPARE(field->toolTip(), tip);

    QVERIFY(server.start());
    search(QStringLiteral("李白"));
    QVERIFY(field->isEnabled());
    QTRY_VERIFY2(status->text().contains(QStringLiteral("共")), qPrintable(status->text()));
    QCOMPARE(window->statusBar()->currentMessage(), QString());
}

// A statement that is never sent (the retry after a lost connection, whose reopen fails)
// is no answer, not an empty result: no part of a concordance or a search is taken as
// holding nothing.
void TestOutage::partUnansweredIsNoAnswer()
{
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    ConcordanceHits hits(db->connection());
    // Every text is "poem N".
    QVERIFY2(hits.start({QStringLiteral("poem")}, ConcordanceHits::Match),
             qPrintable(hits.error()));
    // The first part that holds any: a part's hits, read on the connection itself.
    int part = 1;
    std::optional<QList<ConcordanceHits::Hit>> whole = hits.hits(part);
    while (whole && whole->isEmpty() && part < hits.parts())
        whole = hits.hits(++part);
    QVERIFY(whole && !whole->isEmpty());
    PoemSearch search(db->connection());
    QVERIFY2(search.start({QStringLiteral("李")}), qPrintable(search.error()));

    QVERIFY(server.stop());
    const std::optional<QList<ConcordanceHits::Hit>> none = hits.hits(part);
    QVERIFY2(!none, qPrintable(QString::number(none->size())));
    QVERIFY(hits.serverAway());
    QVERIFY(!hits.error().isEmpty());
    QVERIFY(search.next(10).isEmpty());
    QVERIFY(search.serverAway());
    QVERIFY(!search.error().isEmpty());

    QVERIFY(server.start());
    // The connection is opened again at most once a second.
    QTRY_VERIFY(hits.hits(part) == whole);
}

// The concordance shown while the server is away says that it is incomplete, and why; it is
// counted again once the server answers, though the word has not changed.
void TestOutage::concordanceCountedAgain()
{
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    buildExposed();
    auto *dock = window->findChild<ConcordanceDock *>();
    QVERIFY(dock);
    auto *heading = dock->findChild<QLabel *>(QStringLiteral("concordanceHeading"));
    QVERIFY(heading);
    const QStringList words{QStringLiteral("poem")};
    dock->showConcordance(words, QStringLiteral("poem"));
    QTRY_VERIFY2(heading->text().contains(QStringLiteral("见于")), qPrintable(heading->text()));
    const QString whole = heading->text();

    dock->view()->showWords({QStringLiteral("memo")}, QStringLiteral("memo"));
    QVERIFY(server.stop());
    dock->showConcordance(words, QStringLiteral("poem"));
    QVERIFY2(heading->text().contains(QStringLiteral("不完整")), qPrintable(heading->text()));
    QVERIFY2(!heading->text().contains(QStringLiteral("见于")), qPrintable(heading->text()));

    QVERIFY(server.start());
    QTRY_COMPARE_WITH_TIMEOUT(heading->text(), whole, 3 * ConcordanceView::retryMs);
}

// A window open while the server restarts without the file of a part's full-text index:
// no Groonga select reaches that part (it would crash the server), the count goes by
// MATCH, and the check says the index is damaged.
void TestOutage::engineFileGoneUnderWindow()
{
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    buildExposed();
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("search"));
    auto *status = window->findChild<QLabel *>(QStringLiteral("searchStatus"));
    QVERIFY(field && status);
    auto search = [&](const QString &query) {
        field->setText(query);
        QTest::keyClick(field, Qt::Key_Return);
    };
    search(QStringLiteral("poem"));
    QTRY_VERIFY2(status->text().contains(QStringLiteral("共")), qPrintable(status->text()));
    const QString found = status->text();
    QTRY_VERIFY_WITH_TIMEOUT(GroongaCommand::available(), 30000);

    // Groonga's files: the database's own, then one per object, named by its id in hex.
    const QString object =
        SearchIndex::partTable(3, SearchIndex::info(db->connection())->set) + "#search_all";
    QSqlQuery inspect =
        db->exec(QStringLiteral("SELECT mroonga_command(?)"), {"object_inspect " + object});
    QVERIFY(inspect.next());
    const int id =
        QJsonDocument::fromJson(inspect.value(0).toString().toUtf8()).object().value("id").toInt();
    QVERIFY(id > 0);
    const QString file = QStringLiteral("%1/%2.mrn.%3")
                             .arg(server.dataFolder(), db->name(),
                                  QString::number(id, 16).toUpper().rightJustified(7, '0'));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    // The new index's first check done: one cut off by the stop holds the next back until
    // its connection gives up, which on a busy machine outlasts the wait below.
    auto *session = window->findChild<SearchSession *>();
    QVERIFY(session);
    QTRY_VERIFY_WITH_TIMEOUT(!session->indexCheck()->isRunning(), 60000);
    QVERIFY(server.stop());
    QVERIFY2(QFile::remove(file), qPrintable(file));
    QVERIFY(server.start());

    search(QStringLiteral("poem"));
    QTRY_VERIFY2_WITH_TIMEOUT(field->placeholderText().contains(QStringLiteral("损坏")),
                              qPrintable(field->placeholderText() + " / " + status->text()), 30000);
    QVERIFY(!field->isEnabled());
    QVERIFY2(field->toolTip().contains(object), qPrintable(field->toolTip()));
    // The server lives.
    QVERIFY(server.answer(QStringLiteral("SELECT 1")).has_value());
    QVERIFY(!GroongaCommand::available());
    destroyWindow();
    // Rebuilt, the part left alone under its own name: all found again.
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
    buildExposed();
    field = window->findChild<QLineEdit *>(QStringLiteral("search"));
    status = window->findChild<QLabel *>(QStringLiteral("searchStatus"));
    search(QStringLiteral("poem"));
    QTRY_COMPARE(status->text(), found);
}

// A note that cannot be written: the editor stays open with the text as typed and says
// why; 保存 once the server is back writes it and closes the editor.
void TestOutage::noteKeptWhenTheWriteFails()
{
    build();
    ReaderCore &core = *browser->reader();
    QVERIFY(core.runningNumber() > 0);
    const QString typed = QStringLiteral("此诗写于安史之乱后。\n第二行");
    QString failure, kept;
    bool openAfterFailure = false;
    int saves = 0;
    const ModalAnswer answer(
        [&](QDialog *dialog, bool first) {
            auto *editor = qobject_cast<NoteEditor *>(dialog);
            if (!editor)
                return;
            if (first) {
                editor->findChild<QPlainTextEdit *>(QStringLiteral("noteText"))
                    ->setPlainText(typed);
                QVERIFY(server.stop());
                editor->save();
                ++saves;
                failure = editor->failure();
                kept = editor->text();
                openAfterFailure = editor->isVisible() && editor->result() == 0;
                QVERIFY(server.start());
                return;
            }
            if (saves == 1) {
                ++saves;
                editor->save();
            }
        },
        60000);
    window->findChild<QAction *>(QStringLiteral("editNote"))->trigger();
    QVERIFY(!answer.timedOut());
    QCOMPARE(saves, 2);
    QVERIFY(openAfterFailure);
    QCOMPARE(kept, typed);
    QVERIFY2(failure.startsWith(QStringLiteral("批注未能保存：")), qPrintable(failure));
    QVERIFY2(failure.size() > QStringLiteral("批注未能保存：。").size() + 10, qPrintable(failure));
    // Written once the server was back.
    QCOMPARE(core.note(), typed);
    const Reply<QList<NoteStore::Found>> found = NoteStore().find({QStringLiteral("安史")});
    QVERIFY(found);
    QCOMPARE(found->size(), 1);
    QCOMPARE(found->first().note, typed);
    QVERIFY(Sql::run(QStringLiteral("DELETE FROM note")).isActive());
}

void TestOutage::draftKeptUnderOutage_data()
{
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<bool>("newKeeper");
    QTest::newRow("stopped, the same keeper") << false << false;
    QTest::newRow("stopped, a new keeper, the first one destroyed") << false << true;
    QTest::newRow("frozen, the same keeper") << true << false;
    QTest::newRow("frozen, a new keeper, the first one destroyed") << true << true;
}

// The desk's drafts with the server stopped or frozen: the text stays where it was typed,
// each draft is written whole to the state folder, and saved once the server answers
// again, by the same keeper or by one made after the first had gone.
void TestOutage::draftKeptUnderOutage()
{
    QFETCH(bool, frozen);
    QFETCH(bool, newKeeper);
    build();
    const QString connection = QLatin1String(QSqlDatabase::defaultConnection);
    QTemporaryDir state;
    const QString folder = state.path() + QStringLiteral("/lumo/drafts");
    const DraftFolder kept(DraftFolder::ownerOf(connection), folder);
    auto keeper = std::make_unique<DraftKeeper>(connection, folder, nullptr);
    QSignalSpy states(keeper.get(), &DraftKeeper::stateChanged);
    const QString begun = QStringLiteral("千山鸟飞绝，万径人踪灭。");
    keeper->setText(QStringLiteral("江雪"), begun);
    keeper->flush();
    QCOMPARE(keeper->state(), DraftKeeper::State::Saved);
    const qint64 id = keeper->current().id;

    std::optional<Rescue> rescue;
    if (frozen) {
        QVERIFY(server.freeze());
        rescue.emplace(60, server.thawCommand());
    } else {
        QVERIFY(server.stop());
    }
    const QString typed = begun + QStringLiteral("\n孤舟蓑笠翁，独钓寒江雪。");
    keeper->setText(QStringLiteral("江雪"), typed);
    keeper->flush();
    QCOMPARE(keeper->state(), DraftKeeper::State::KeptLocally);
    QCOMPARE(DraftKeeper::describe(keeper->state()),
             QStringLiteral("草稿尚未存入数据库，已暂存于本机"));
    QVERIFY(!keeper->reason().isEmpty());
    QCOMPARE(keeper->current().text, typed);
    QCOMPARE(kept.kept().size(), 1);
    QCOMPARE(kept.kept().first().id, id);
    QCOMPARE(kept.kept().first().text, typed);
    // A draft begun while the server is away, which it has never seen.
    keeper->startNew();
    keeper->setText(QStringLiteral("新作"), QStringLiteral("未曾存过"));
    keeper->flush();
    const qint64 fresh = keeper->current().id;
    QCOMPARE(kept.kept().size(), 2);
    QCOMPARE(keeper->state(), DraftKeeper::State::KeptLocally);
    // Asked again meanwhile, the files stay.
    QTest::qWait(DraftKeeper::retryTime + 500);
    QCOMPARE(kept.kept().size(), 2);
    if (newKeeper)
        keeper.reset();

    if (frozen) {
        QVERIFY2(!rescue->acted(), "a save waited for the server to wake");
        QVERIFY(server.thaw());
    } else {
        QVERIFY(server.start());
    }
    if (newKeeper)
        keeper = std::make_unique<DraftKeeper>(connection, folder, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(keeper->state(), DraftKeeper::State::Saved,
                              5 * DraftKeeper::retryTime);
    QVERIFY(kept.kept().isEmpty());
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    const DraftStore store;
    QCOMPARE(store.load(id)->text, typed);
    QCOMPARE(store.load(fresh)->title, QStringLiteral("新作"));
    QCOMPARE(store.load(fresh)->text, QStringLiteral("未曾存过"));
    if (!newKeeper) {
        // Editing, saved; editing, kept here; saved.
        QCOMPARE(states.size(), 5);
        QCOMPARE(states.at(3).at(0).value<DraftKeeper::State>(), DraftKeeper::State::KeptLocally);
        QCOMPARE(states.at(4).at(0).value<DraftKeeper::State>(), DraftKeeper::State::Saved);
    }
    keeper.reset();
    QVERIFY(Sql::run(QStringLiteral("DELETE FROM draft")).isActive());
}

QTEST_MAIN(TestOutage)
#include "tst_outage.moc"
