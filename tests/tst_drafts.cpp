// The writing desk's drafts on the test server: the store's statements, the keeper's saves
// a second after the last edit and on close, the drafts read back after a restart and after
// a reader killed with SIGKILL while typing, the state folder taken up at the next start,
// and the desk's list with its delete and undo.
#include "app/connectdatabase.h"
#include "db/DraftStore.h"
#include "db/Sql.h"
#include "drafts/DraftFolder.h"
#include "drafts/DraftKeeper.h"
#include "drafts/DraftModel.h"
#include "draftsui/DraftList.h"
#include "statusbar/UndoOffer.h"
#include "tests/TestDb.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>

// Runs the draft store, keeper, list and state folder against a live test database and reads the
// results back from the `draft` table through stored(). One TestDb and one application connection,
// opened in initTestCase(), serve the whole run. Before each test or data row init() empties the
// table and points XDG_STATE_HOME at a new folder, so no case builds on what another left. Saves
// that wait on the keeper's timer need a running event loop, which is why those tests wait with
// QTRY_ macros or qWait() instead of comparing at once.
class TestDrafts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void storeKeepsWhatIsTyped_data();
    void storeKeepsWhatIsTyped();
    void savedASecondAfterTheLastEdit();
    void savedWhileTypingGoesOn();
    void emptyDraftNotKept();
    void keptAcrossARestart_data();
    void keptAcrossARestart();
    void listedNewestFirst();
    void savedAfterAKill();
    void stateFolderTakenUpAtTheNextStart();
    void deletedAndPutBack_data();
    void deletedAndPutBack();

private:
    // Follows `state`, so the path is a different one after each init(). The part below it has to
    // match where the keeper puts its files under XDG_STATE_HOME. QDir::isEmpty() is also true of
    // a folder that was never created, so the tests need not create it first.
    QString stateFolder() const { return state->path() + QStringLiteral("/lumo/drafts"); }
    // The draft's text as the server holds it; a null text when it holds none.
    QString stored(qint64 id);

    std::unique_ptr<TestDb> db;
    // Replaced in init(); giving up the old QTemporaryDir removes its folder with whatever a test
    // left in it.
    std::unique_ptr<QTemporaryDir> state;
};

void TestDrafts::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants, so the State carried by stateChanged must
    // be a known metatype to be recorded and read back with value<>().
    qRegisterMetaType<DraftKeeper::State>();
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
    QVERIFY(connectDatabase());
}

void TestDrafts::init()
{
    // QtTest calls init() for every data row, not just for every test function. Checks such as a
    // row count of 1 after a save depend on the table being empty here.
    db->exec(QStringLiteral("DELETE FROM draft"));
    // A state folder of each test's own, as the reader's XDG_STATE_HOME.
    state = std::make_unique<QTemporaryDir>();
    QVERIFY(state->isValid());
    // Must be set before a keeper is made. The typist process started in savedAfterAKill()
    // inherits the variable too, so its state folder is the one this process inspects.
    qputenv("XDG_STATE_HOME", state->path().toUtf8());
}

// The null QString is the mark for "no such row", and the isNull() checks after a delete or before
// the first save rely on it.
QString TestDrafts::stored(qint64 id)
{
    QSqlQuery q = db->exec(QStringLiteral("SELECT text FROM draft WHERE id = ?"), {id});
    return q.next() ? q.value(0).toString() : QString();
}

// firstClause is what the list must show: the text up to the first punctuation mark or line break.
// In "床前明月光\n疑是地上霜\n" the line break ends it; in the row beyond the BMP, spaces, Latin letters and
// digits do not, so the clause runs on to the comma.
void TestDrafts::storeKeepsWhatIsTyped_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstClause");
    QTest::newRow("a 五绝") << QStringLiteral("春晓")
                            << QStringLiteral("春眠不觉晓，处处闻啼鸟。\n夜来风雨声，花落知多少。")
                            << QStringLiteral("春眠不觉晓");
    QTest::newRow("one clause a line, no punctuation")
        << QStringLiteral("无题") << QStringLiteral("床前明月光\n疑是地上霜\n")
        << QStringLiteral("床前明月光");
    QTest::newRow("no title") << QString() << QStringLiteral("白日依山尽，黄河入海流。")
                              << QStringLiteral("白日依山尽");
    QTest::newRow("beyond the BMP, Latin and digits")
        << QStringLiteral("𠀀字 draft 2") << QStringLiteral("𠀀𠀁山月 abc 12，江流。")
        << QStringLiteral("𠀀𠀁山月 abc 12");
    // 1200 characters go in and the test expects the first 1000 back, from load() and from list()
    // alike: a long title is cut, and the save still succeeds.
    QTest::newRow("a title longer than its column")
        << QStringLiteral("长").repeated(1200) << QStringLiteral("一句。")
        << QStringLiteral("一句");
    // Each line is 16 characters with its line break, so 400 of them make a text of 6400
    // characters, which has to come back whole.
    QTest::newRow("a long 词") << QStringLiteral("沁园春")
                               << QStringLiteral("北国风光，千里冰封，万里雪飘。\n").repeated(400)
                               << QStringLiteral("北国风光");
}

void TestDrafts::storeKeepsWhatIsTyped()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, firstClause);
    const DraftStore store;
    const qint64 id = DraftKeeper::newId();
    QVERIFY(store.save(id, title, text));
    const Reply<DraftStore::Row> row = store.load(id);
    QVERIFY(row);
    QCOMPARE(row->title, title.left(1000));
    QCOMPARE(row->text, text);
    QVERIFY(row->created.isValid());
    // A first save gives both times the same value; the second save below may move only `changed`.
    QCOMPARE(row->changed, row->created);
    // Saved again: the same row, its new text, a later change.
    QTest::qWait(20);
    QVERIFY(store.save(id, title, text + QStringLiteral("又")));
    QCOMPARE(db->count(QStringLiteral("draft")), 1);
    const Reply<DraftStore::Row> again = store.load(id);
    QCOMPARE(again->text, text + QStringLiteral("又"));
    QCOMPARE(again->created, row->created);
    // The two saves are only some 20 ms apart, so this holds reliably only while `changed` is
    // stored more finely than whole seconds.
    QVERIFY(again->changed > row->changed);
    const Reply<QList<DraftStore::Listed>> listed = store.list();
    QVERIFY(listed);
    QCOMPARE(listed->size(), 1);
    QCOMPARE(listed->first().id, id);
    QCOMPARE(listed->first().title, title.left(1000));
    QCOMPARE(listed->first().firstClause, firstClause);
    QVERIFY(!store.load(id + 1));
    // Tells two failures apart: the reply holds no row, yet the server did answer. A lost
    // connection must not look like a draft that does not exist.
    QVERIFY(store.load(id + 1).answered());
}

void TestDrafts::savedASecondAfterTheLastEdit()
{
    DraftKeeper keeper;
    QSignalSpy states(&keeper, &DraftKeeper::stateChanged);
    keeper.setText(QStringLiteral("春晓"), QStringLiteral("春眠不觉晓"));
    // The id is given with the first text, before anything is saved, so the test can ask the
    // server for the row while it is still absent.
    const qint64 id = keeper.current().id;
    QVERIFY(id > 0);
    QCOMPARE(keeper.state(), DraftKeeper::State::Editing);
    // Not at once: the save waits for the typing to pause.
    QVERIFY(stored(id).isNull());
    QTRY_COMPARE(stored(id), QStringLiteral("春眠不觉晓"));
    QCOMPARE(keeper.state(), DraftKeeper::State::Saved);
    // Exactly one Editing and one Saved: the single edit must not announce a state twice or pass
    // through KeptLocally.
    QCOMPARE(states.size(), 2);
    QCOMPARE(states.at(0).at(0).value<DraftKeeper::State>(), DraftKeeper::State::Editing);
    QCOMPARE(states.at(1).at(0).value<DraftKeeper::State>(), DraftKeeper::State::Saved);
    QCOMPARE(DraftKeeper::describe(keeper.state()), QString());
    QVERIFY(QDir(stateFolder()).isEmpty());
}

// A timer that merely restarted on each edit would never fire here, as edits come every 100 ms.
// The 25 edits take about 2.5 seconds, and at least two saves must fall within them.
void TestDrafts::savedWhileTypingGoesOn()
{
    DraftKeeper keeper;
    QSignalSpy saves(&keeper, &DraftKeeper::stored);
    QString text;
    // Two and a half seconds of typing without a pause of a second: saved all the same.
    for (int i = 0; i < 25; ++i) {
        text += QChar(0x4e00 + i);
        keeper.setText(QStringLiteral("急就"), text);
        QTest::qWait(100);
    }
    QVERIFY2(saves.size() >= 2, qPrintable(QString::number(saves.size())));
    QVERIFY(!stored(keeper.current().id).isNull());
    // Each edit only appends, and the characters are all different, so any earlier save must be a
    // prefix of the present text; a lost or reordered character would show.
    QVERIFY(text.startsWith(stored(keeper.current().id)));
    QTRY_COMPARE(stored(keeper.current().id), text);
}

void TestDrafts::emptyDraftNotKept()
{
    DraftKeeper keeper;
    keeper.setText(QString(), QStringLiteral("  \n"));
    // Text of nothing but white space gets no id. 0 is the id of a draft that has no row, and
    // flush() must leave it so.
    QCOMPARE(keeper.current().id, 0);
    keeper.flush();
    QCOMPARE(db->count(QStringLiteral("draft")), 0);
    QCOMPARE(keeper.state(), DraftKeeper::State::Saved);
}

void TestDrafts::keptAcrossARestart_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("saved by its timer") << "timer";
    QTest::newRow("saved by flush, as the desk closes") << "flush";
    QTest::newRow("saved on destruction") << "destroyed";
}

void TestDrafts::keptAcrossARestart()
{
    QFETCH(QString, ending);
    const QString text = QStringLiteral("独坐幽篁里，弹琴复长啸。\n深林人不知，明月来相照。");
    qint64 id = 0;
    {
        auto keeper = std::make_unique<DraftKeeper>();
        keeper->setText(QStringLiteral("竹里馆"), text);
        id = keeper->current().id;
        if (ending == QLatin1String("timer"))
            QTRY_COMPARE(keeper->state(), DraftKeeper::State::Saved);
        else if (ending == QLatin1String("flush"))
            keeper->flush();
        // Runs for all three endings, but in the "destroyed" row it is the only thing that can
        // save the text, since neither the timer nor flush() has had its turn.
        keeper.reset();
    }
    // The reader starts again: a new connection, a new keeper and list.
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
    // The default connection was closed just above, so it has to be opened again before the keeper
    // and the model are built; the model reads its rows as it is constructed.
    QVERIFY(connectDatabase());
    DraftKeeper keeper;
    DraftModel model(&keeper);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.idAt(0), id);
    QCOMPARE(model.data(model.index(0), DraftModel::TitleRole).toString(),
             QStringLiteral("竹里馆"));
    QCOMPARE(model.data(model.index(0), DraftModel::FirstClauseRole).toString(),
             QStringLiteral("独坐幽篁里"));
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("竹里馆\n独坐幽篁里"));
    QSignalSpy opened(&keeper, &DraftKeeper::opened);
    keeper.open(id);
    QCOMPARE(opened.size(), 1);
    const Draft draft = opened.at(0).at(0).value<Draft>();
    QCOMPARE(draft.id, id);
    QCOMPARE(draft.title, QStringLiteral("竹里馆"));
    QCOMPARE(draft.text, text);
    QCOMPARE(keeper.current().text, text);
}

void TestDrafts::listedNewestFirst()
{
    DraftKeeper keeper;
    DraftModel model(&keeper);
    QList<qint64> ids;
    for (const QString &title :
         {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}) {
        // Without a new draft each time, setText() would go on changing the same one and the list
        // would hold a single row.
        keeper.startNew();
        keeper.setText(title, title + QStringLiteral("字，尾。"));
        keeper.flush();
        // Prepending keeps `ids` newest first, the order the list must show. The short wait after
        // it keeps the change times of two drafts apart.
        ids.prepend(keeper.current().id);
        QTest::qWait(5);
    }
    auto order = [](const DraftModel &m) {
        QList<qint64> shown;
        for (int row = 0; row < m.rowCount(); ++row)
            shown << m.idAt(row);
        return shown;
    };
    QCOMPARE(order(model), ids);
    // The oldest typed into again goes first, in the list on show and as read afresh.
    keeper.open(ids.last());
    keeper.setText(QStringLiteral("一"), QStringLiteral("一字又改，尾。"));
    keeper.flush();
    // `ids` holds 三, 二, 一. With 一 changed last the order becomes 一, 三, 二, which is ids[2], ids[0],
    // ids[1]. The model on show has to reach it by following the keeper, the fresh one by reading
    // the table.
    const QList<qint64> now{ids[2], ids[0], ids[1]};
    QCOMPARE(order(model), now);
    QCOMPARE(model.data(model.index(0), DraftModel::FirstClauseRole).toString(),
             QStringLiteral("一字又改"));
    DraftModel fresh(&keeper);
    QCOMPARE(order(fresh), now);
}

void TestDrafts::savedAfterAKill()
{
    // 20 characters a second: a second of typing is 20 characters.
    constexpr int interval = 50;
    constexpr int perSecond = 1000 / interval;
    QProcess typist;
    typist.setProgram(QStringLiteral(LUMO_DRAFT_TYPIST));
    typist.setArguments({QString::number(interval)});
    typist.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    typist.start();
    QVERIFY(typist.waitForStarted());
    QString said;
    // Gathers the typist's output and gives the number in its last "typed N" line, or 0 before the
    // first one. It is called once more after the process has ended, to take in what was still in
    // the pipe at the kill.
    auto typed = [&] {
        said += QString::fromUtf8(typist.readAllStandardOutput());
        const int at = said.lastIndexOf(QStringLiteral("typed "));
        return at < 0 ? 0 : QStringView(said).mid(at + 6).split(u'\n').value(0).toInt();
    };
    // Four seconds of typing, 80 characters, so that several saves are due before the kill.
    QTRY_VERIFY_WITH_TIMEOUT(typed() >= 4 * perSecond, 30000);
    // SIGKILL cannot be caught: no destructor and no flush() runs in the typist, so what the
    // server holds was saved while it typed.
    QCOMPARE(::kill(pid_t(typist.processId()), SIGKILL), 0);
    QVERIFY(typist.waitForFinished());
    QCOMPARE(typist.exitStatus(), QProcess::CrashExit);
    const int total = typed();
    const qint64 id = QStringView(said).mid(3).split(u'\n').value(0).toLongLong();
    QVERIFY2(said.startsWith(QStringLiteral("id ")) && id > 0, qPrintable(said));
    const QString poem = QStringLiteral("白日依山尽黄河入海流欲穷千里目更上一层楼");
    QString all;
    // Rebuilds the typed text from the count alone, going round the 20 characters of the poem; it
    // must be the same poem, in the same order, as the typist uses.
    for (int i = 0; i < total; ++i)
        all += poem.at(i % poem.size());
    const QString kept = stored(id);
    qInfo("%lld of %d characters kept", static_cast<long long>(kept.size()), total);
    QVERIFY2(all.startsWith(kept), qPrintable(kept));
    // At most one second of typing may be lost: with 85 characters typed, at least 65 must be
    // stored.
    QVERIFY2(kept.size() >= total - perSecond,
             qPrintable(QStringLiteral("%1 of %2 kept").arg(kept.size()).arg(total)));
    // Nothing was left for the state folder: the server took every save.
    QVERIFY(QDir(stateFolder()).isEmpty());
}

void TestDrafts::stateFolderTakenUpAtTheNextStart()
{
    // What a session before left, the server away when it closed: one draft of this
    // account, and one of another server's account, which stays where it is.
    const QString owner = DraftFolder::ownerOf(QLatin1String(QSqlDatabase::defaultConnection));
    Draft mine;
    mine.id = DraftKeeper::newId();
    mine.title = QStringLiteral("暂存");
    mine.text = QStringLiteral("空山新雨后，天气晚来秋。");
    mine.created = mine.changed = QDateTime::currentDateTime();
    Draft theirs = mine;
    theirs.id = mine.id + 1;
    // Both folders share one path and differ only in their owner, so the keeper has to choose by
    // owner and not by what files it finds.
    QVERIFY(DraftFolder(owner, stateFolder()).keep(mine));
    QVERIFY(DraftFolder(QStringLiteral("someone@elsewhere:3306/lumo"), stateFolder()).keep(theirs));
    QCOMPARE(QDir(stateFolder()).entryList(QDir::Files).size(), 2);

    DraftKeeper keeper;
    // Checked before the event loop runs: the constructor has seen the kept draft but not yet sent
    // it. The save comes during the QTRY_COMPARE below, and the local copy must then be gone.
    QCOMPARE(keeper.state(), DraftKeeper::State::KeptLocally);
    QCOMPARE(DraftKeeper::describe(keeper.state()),
             QStringLiteral("草稿尚未存入数据库，已暂存于本机"));
    QTRY_COMPARE(stored(mine.id), mine.text);
    QCOMPARE(keeper.state(), DraftKeeper::State::Saved);
    QVERIFY(!DraftFolder(owner, stateFolder()).holds(mine.id));
    QVERIFY(stored(theirs.id).isNull());
    QCOMPARE(
        DraftFolder(QStringLiteral("someone@elsewhere:3306/lumo"), stateFolder()).kept().size(), 1);
}

void TestDrafts::deletedAndPutBack_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("another draft") << false;
    QTest::newRow("the open draft") << true;
}

void TestDrafts::deletedAndPutBack()
{
    QFETCH(bool, open);
    QMainWindow window;
    // Owned by its window, as the desk's.
    DraftKeeper &keeper = *new DraftKeeper(&window);
    auto *list = new DraftList(&keeper, window.statusBar(), &window);
    window.setCentralWidget(list);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(list->objectName(), QStringLiteral("deskDrafts"));
    keeper.setText(QStringLiteral("甲"), QStringLiteral("甲之首句，其二。"));
    keeper.flush();
    const qint64 first = keeper.current().id;
    QTest::qWait(5);
    // The new draft has id 0 until something is typed, so the list gains no row from the action
    // alone.
    list->newAction()->trigger();
    QCOMPARE(keeper.current().id, 0);
    keeper.setText(QStringLiteral("乙"), QStringLiteral("乙之首句"));
    keeper.flush();
    const qint64 second = keeper.current().id;
    QCOMPARE(list->drafts()->rowCount(), 2);
    // The open draft is the chosen one.
    QCOMPARE(list->chosen(), second);
    if (!open) {
        // Choosing a row moves the list's current index without opening the draft; the keeper goes
        // on holding the second one, as the check after the delete confirms.
        list->setCurrentIndex(list->drafts()->index(list->drafts()->rowOf(first)));
        QCOMPARE(list->chosen(), first);
    }
    const qint64 gone = open ? second : first;
    // Read before the delete, as undo must bring back the row with its first creation time and not
    // with the time of the undo.
    const QDateTime created = DraftStore().load(gone)->created;
    // Watched only from here on, so the signals of the set-up are not counted. With the open draft
    // deleted, one signal comes for the empty draft and a second one when undo brings the old
    // draft back.
    QSignalSpy opened(&keeper, &DraftKeeper::opened);
    QSignalSpy deleted(list, &DraftList::deleted);
    // Delete in the list.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(
        deleted.at(0).at(0).toString(),
        QStringLiteral("已删除草稿《%1》").arg(open ? QStringLiteral("乙") : QStringLiteral("甲")));
    QVERIFY(stored(gone).isNull());
    QCOMPARE(list->drafts()->rowCount(), 1);
    QCOMPARE(list->drafts()->rowOf(gone), -1);
    // The open draft deleted, the desk holds a new one; another, and it stays open.
    QCOMPARE(opened.size(), open ? 1 : 0);
    QCOMPARE(keeper.current().id, open ? 0 : second);
    auto *undo = window.statusBar()->findChild<QPushButton *>(QStringLiteral("undoDraftDelete"));
    QVERIFY(undo);
    QVERIFY(undo->isVisible());
    QVERIFY(list->undo()->isOffered());
    QTest::mouseClick(undo, Qt::LeftButton);
    QVERIFY(!undo->isVisible());
    QCOMPARE(stored(gone), open ? QStringLiteral("乙之首句") : QStringLiteral("甲之首句，其二。"));
    QCOMPARE(DraftStore().load(gone)->created, created);
    QCOMPARE(list->drafts()->rowCount(), 2);
    QVERIFY(list->drafts()->rowOf(gone) >= 0);
    // The open draft comes back into the desk.
    QCOMPARE(keeper.current().id, second);
    QCOMPARE(opened.size(), open ? 2 : 0);
    // The offer goes after its time.
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(undo->isVisible());
    // The wait is tied to UndoOffer::offerTime, with 5 seconds to spare, so a change of that time
    // needs no change here.
    QTRY_VERIFY_WITH_TIMEOUT(!undo->isVisible(), UndoOffer::offerTime + 5000);
    QVERIFY(!list->undo()->isOffered());
}

QTEST_MAIN(TestDrafts)
#include "tst_drafts.moc"
