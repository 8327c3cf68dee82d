// Bookmarks in the browser: the announced list, adding, choosing, deleting.
#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "db/BookmarkStore.h"
#include "db/Schema.h"
#include "reader/ReaderCore.h"
#include "tests/Fixture.h"
#include "tests/ModalAnswer.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"

#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Ids = QList<int>;

class TestBookmarks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listedInIdOrder();
    void emptyTableIsAnnounced();
    void add_data();
    void add();
    void equalTextsLeadToTheirOwnPoems();
    void unknownBookmarkChangesNothing_data();
    void unknownBookmarkChangesNothing();
    void deleteChecked_data();
    void deleteChecked();
    void clearRemovesEveryRow();
    void clearUndone();
    void repeatedTitleOpening();
    void cancelledDialogChangesNothing();
    void addedAtOnce();
    void oldTableGetsUniqueKey();

private:
    void startAt(int id);
    void addRows(const Ids &ids);
    void oldTable();

    std::unique_ptr<TestDb> db;
};

namespace {

// Poems 2 and 3 share a title; 6 is bookmarked but has left the catalogue.
const struct
{
    const char *dynastyNo, *dynasty, *poetNo, *poet, *poemNo, *caption;
} poems[] = {{"A", "唐", "0001", "李白", "0000", "静夜思"},
             {"A", "唐", "0001", "李白", "0001", "无题"},
             {"A", "唐", "0001", "李白", "0002", "无题"},
             {"A", "唐", "0002", "杜甫", "0000", "春望"},
             {"D", "明", "0'1", "唐寅", "0000", "It's"},
             {"Z", "清", "0001", "纳兰性德", "0000", "长相思"}};
const int listedPoems = 5;

Bookmark bookmarkOf(int id)
{
    const auto &p = poems[id - 1];
    return Bookmark(p.dynastyNo, p.poetNo, p.poemNo,
                    QString::fromUtf8(p.dynasty) + "-" + QString::fromUtf8(p.poet) + "-"
                        + QString::fromUtf8(p.caption));
}

BookmarkList bookmarksOf(const Ids &ids)
{
    BookmarkList list;
    for (int id : ids)
        list << bookmarkOf(id);
    return list;
}

} // namespace

void TestBookmarks::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestBookmarks::init()
{
    Fixture::reset(*db);
    // The bookmark view as the set-up makes it, whatever the test before did to it.
    db->exec("DROP VIEW IF EXISTS bookmark");
    db->exec("DROP TABLE IF EXISTS bookmark");
    QVERIFY(Schema::create(db->connection()));
    for (int id = 1; id <= listedPoems; ++id) {
        const auto &p = poems[id - 1];
        Fixture::poem(*db, id, p.dynastyNo, p.dynasty, p.poetNo, p.poet, p.poemNo, p.caption);
    }
    Fixture::ready(*db);
}

void TestBookmarks::startAt(int id)
{
    const auto &p = poems[id - 1];
    Fixture::historyEntry(*db, p.dynastyNo, p.poetNo, p.poemNo, QDateTime::currentDateTime());
}

void TestBookmarks::addRows(const Ids &ids)
{
    for (int id : ids) {
        const auto &p = poems[id - 1];
        Fixture::bookmarkRow(*db, p.dynastyNo, p.poetNo, p.poemNo);
    }
}

// The bookmark table as it was made before its key was unique and before readers were
// told apart: a reader may still meet it, with a poem bookmarked twice, until the set-up
// runs.
void TestBookmarks::oldTable()
{
    db->exec("DROP VIEW bookmark");
    db->exec(
        "CREATE TABLE bookmark (id INT NOT NULL AUTO_INCREMENT, dynastyno VARCHAR(16) NOT NULL, "
        "poetno VARCHAR(16) NOT NULL, poemno VARCHAR(16) NOT NULL, PRIMARY KEY (id), "
        "KEY bookmark_key (dynastyno, poetno, poemno)) "
        "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin");
}

void TestBookmarks::listedInIdOrder()
{
    addRows({4, 1, 6, 5, 2});
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    QCOMPARE(log.bookmarkLists.size(), 1);
    QCOMPARE(log.bookmarkLists[0], bookmarksOf({4, 1, 5, 2}));
    QCOMPARE(log.bookmarkLists[0][2].text, "明-唐寅-It's");
    // The bookmark of the poem that left the catalogue is only left out.
    QCOMPARE(db->count("bookmark"), 5);
}

void TestBookmarks::emptyTableIsAnnounced()
{
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    QCOMPARE(log.bookmarkLists, QList<BookmarkList>{BookmarkList()});
    w.bookmark();
    QCOMPARE(log.bookmarkLists.size(), 2);
}

void TestBookmarks::add_data()
{
    QTest::addColumn<Ids>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<BookmarkList>>("announced");
    QTest::addColumn<int>("count");
    // Rows that another session of the same reader adds after this one has read its list.
    QTest::addColumn<Ids>("meanwhile");
    // Whether the add says the poem was there already.
    QTest::addColumn<bool>("already");

    QTest::newRow("appended behind the older ones")
        << Ids{4, 2} << 1 << QList<BookmarkList>{bookmarksOf({4, 2, 1})} << 3 << Ids{} << false;
    QTest::newRow("codes and caption holding quotes")
        << Ids{1} << 5 << QList<BookmarkList>{bookmarksOf({1, 5})} << 2 << Ids{} << false;
    QTest::newRow("already bookmarked")
        << Ids{4, 1} << 1 << QList<BookmarkList>() << 2 << Ids{} << true;
    QTest::newRow("the same title as a bookmarked poem")
        << Ids{2} << 3 << QList<BookmarkList>{bookmarksOf({2, 3})} << 2 << Ids{} << false;
    // The add changes no row, but the list on show lacks the poem: it is read again.
    QTest::newRow("bookmarked by another session of the reader meanwhile")
        << Ids{4} << 1 << QList<BookmarkList>{bookmarksOf({4, 2, 1})} << 3 << Ids{2, 1} << true;
}

void TestBookmarks::add()
{
    QFETCH(Ids, rows);
    QFETCH(int, start);
    QFETCH(QList<BookmarkList>, announced);
    QFETCH(int, count);
    QFETCH(Ids, meanwhile);
    QFETCH(bool, already);

    addRows(rows);
    startAt(start);
    LumoWidget w(connectReader());
    w.initialize();
    addRows(meanwhile);
    SignalLog log(&w);
    w.addBookmark();
    QCOMPARE(log.bookmarkLists, announced);
    QCOMPARE(log.entries.size(), announced.size());
    QCOMPARE(db->count("bookmark"), count);
    // The add says what it did, after the new list was announced.
    const QString text = bookmarksOf({start}).value(0).text;
    QCOMPARE(log.additions,
             QStringList{text + (already ? ",already@" : ",added@")
                         + QString::number(announced.size())});
    // A second add of the same poem, now on the list, inserts and announces nothing, and
    // says it is there.
    log.clear();
    w.addBookmark();
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(log.additions, QStringList{text + ",already@0"});
    QCOMPARE(db->count("bookmark"), count);
}

void TestBookmarks::equalTextsLeadToTheirOwnPoems()
{
    addRows({2, 3});
    startAt(4);
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    const BookmarkList list = log.bookmarkLists.value(0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].text, list[1].text);

    for (int i : {1, 0}) {
        const int id = i + 2;
        log.clear();
        w.selectBookmark(list[i]);
        QCOMPARE(Fixture::pane(w, "Poem"), QStringLiteral("poem %1").arg(id));
        QCOMPARE(Fixture::box(w, "caption")->currentIndex(), id - 1);
        const QString index = QStringLiteral("poemIndex(%1)").arg(id);
        const QString count = QStringLiteral("poetCount(李白,3)");
        // Shown like any other poem, then the record commands follow it.
        QCOMPARE(
            log.entries,
            (QStringList{index, count, index, count, index, "poemCount(5)", "recordFirstEnabled(1)",
                         "recordPrevEnabled(1)", "recordLastEnabled(1)", "recordNextEnabled(1)"}));
    }
    // Choosing a bookmark is not reading.
    QCOMPARE(db->count("history"), 1);
}

void TestBookmarks::unknownBookmarkChangesNothing_data()
{
    QTest::addColumn<Bookmark>("bookmark");
    QTest::newRow("default") << Bookmark();
    QTest::newRow("a fixed command of the menu") << Bookmark("", "", "", "添加书签");
    QTest::newRow("a listed text under another key")
        << Bookmark("A", "0001", "0000", bookmarkOf(2).text);
    QTest::newRow("a listed key under another text")
        << Bookmark("A", "0001", "0001", bookmarkOf(1).text);
}

void TestBookmarks::unknownBookmarkChangesNothing()
{
    QFETCH(Bookmark, bookmark);
    addRows({2, 3});
    startAt(4);
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    w.selectBookmark(bookmark);
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(Fixture::box(w, "caption")->currentText(), "春望");
}

void TestBookmarks::deleteChecked_data()
{
    QTest::addColumn<Ids>("checked"); // positions in the announced list
    QTest::addColumn<BookmarkList>("left");
    QTest::addColumn<int>("count");

    // The rows: poem 1, poem 4, poem 1 once more (in a table of the old form), and the
    // poem that left the catalogue.
    QTest::newRow("none ticked") << Ids() << bookmarksOf({1, 4, 1}) << 4;
    QTest::newRow("a poem bookmarked twice") << Ids{2} << bookmarksOf({4}) << 2;
    QTest::newRow("all") << Ids{0, 1, 2} << BookmarkList() << 1;
}

void TestBookmarks::deleteChecked()
{
    QFETCH(Ids, checked);
    QFETCH(BookmarkList, left);
    QFETCH(int, count);

    oldTable();
    addRows({1, 4, 1, 6});
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    const BookmarkList list = log.bookmarkLists.value(0);
    QCOMPARE(list, bookmarksOf({1, 4, 1}));
    BookmarkList ticked;
    for (int i : checked)
        ticked << list[i];

    log.clear();
    w.deleteBookmarks(ticked);
    QCOMPARE(log.bookmarkLists, QList<BookmarkList>{left});
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(db->count("bookmark"), count);
}

void TestBookmarks::clearRemovesEveryRow()
{
    addRows({1, 6, 4});
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    w.clearBookmark();
    QCOMPARE(log.bookmarkLists, QList<BookmarkList>{BookmarkList()});
    QCOMPARE(log.entries.size(), 1);
    // The one left out of the list goes too.
    QCOMPARE(db->count("bookmark"), 0);
}

// Every row as it was: ids, order, and the one whose poem left the catalogue.
void TestBookmarks::clearUndone()
{
    addRows({4, 1, 6, 5, 2});
    // A gap in the ids (静夜思's row gone), which the undo keeps.
    db->exec("DELETE FROM bookmark WHERE dynastyno = 'A' AND poetno = '0001' AND poemno = '0000'");
    const auto rows = [this] {
        QStringList found;
        QSqlQuery q = db->exec("SELECT id, dynastyno, poetno, poemno FROM bookmark ORDER BY id");
        while (q.next())
            found << QStringList{q.value(0).toString(), q.value(1).toString(),
                                 q.value(2).toString(), q.value(3).toString()}
                         .join('/');
        return found;
    };
    const QStringList before = rows();
    LumoWidget w(connectReader());
    w.initialize();
    QSignalSpy cleared(w.reader(), &ReaderCore::bookmarksCleared);
    SignalLog log(&w);
    w.clearBookmark();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(db->count("bookmark"), 0);
    w.reader()->undoClearBookmarks();
    QCOMPARE(rows(), before);
    QCOMPARE(log.bookmarkLists.last(), bookmarksOf({4, 5, 2}));
    // Undone once: a second undo adds nothing.
    w.reader()->undoClearBookmarks();
    QCOMPARE(rows(), before);

    // A poem bookmarked again after the clear keeps its new row.
    w.clearBookmark();
    Fixture::choose(w, "dynasty", 0);
    Fixture::choose(w, "poet", 1);
    w.addBookmark();
    w.reader()->undoClearBookmarks();
    QCOMPARE(db->count("bookmark"), 4);
    QCOMPARE(log.bookmarkLists.last(), bookmarksOf({5, 2, 4}));

    // Nothing cleared, nothing offered.
    db->exec("DELETE FROM bookmark");
    w.bookmark();
    w.clearBookmark();
    QCOMPARE(cleared.count(), 2);
}

// The menu tells a repeated title by its first clause; the bookmark itself is unchanged.
void TestBookmarks::repeatedTitleOpening()
{
    db->exec("UPDATE poem SET content = ? WHERE id = ?", {"相见时难别亦难，东风无力百花残。", 2});
    db->exec("UPDATE poem SET content = ? WHERE id = ?", {"昨夜星辰昨夜风，画楼西畔桂堂东。", 3});
    db->exec("UPDATE poem SET content = ? WHERE id = ?", {"床前明月光，疑是地上霜。", 1});
    addRows({3, 1, 2});
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    const BookmarkList list = log.bookmarkLists.last();
    QCOMPARE(list, bookmarksOf({3, 1, 2}));
    QCOMPARE(list[0].opening, "昨夜星辰昨夜风");
    QCOMPARE(list[1].opening, QString());
    QCOMPARE(list[2].opening, "相见时难别亦难");
    QCOMPARE(list[0].text, "唐-李白-无题");
}

void TestBookmarks::cancelledDialogChangesNothing()
{
    addRows({1, 4});
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    bool seen = false;
    {
        ModalAnswer answer([&](QDialog *dialog, bool) {
            if (dialog == w.findChild<QDialog *>("bmdialog"))
                seen = dialog->isModal() && dialog->isVisible();
            dialog->reject();
        });
        w.modifyBookmark();
    }
    QVERIFY(seen);
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(db->count("bookmark"), 2);
    // The dialog lives only while it is asked.
    QVERIFY(!w.findChild<QDialog *>("bmdialog"));
}

void TestBookmarks::addedAtOnce()
{
    LumoWidget w(connectReader()); // opens the connection that the stores use
    const PoemKey key{QStringLiteral("A"), QStringLiteral("0001"), QStringLiteral("0000")};
    // Two sessions of one reader add the same poem at once: each finds it not bookmarked
    // yet, then each inserts it. One row comes of it, and only the first insert says it
    // added.
    QVERIFY(!BookmarkStore().contains(key));
    QVERIFY(!BookmarkStore().contains(key));
    QVERIFY(BookmarkStore().add(key) == BookmarkStore::Added::NewRow);
    QVERIFY(BookmarkStore().add(key) == BookmarkStore::Added::Already);
    QCOMPARE(db->count("bookmark"), 1);
    // Codes compare exactly: a trailing blank is another poem.
    QVERIFY(BookmarkStore().add({key.dynastyNo, key.poetNo, key.poemNo + QLatin1Char(' ')})
            == BookmarkStore::Added::NewRow);
    QCOMPARE(db->count("bookmark"), 2);
}

void TestBookmarks::oldTableGetsUniqueKey()
{
    oldTable();
    addRows({4, 1, 4, 2, 1, 4});
    QCOMPARE(db->count("bookmark"), 6);
    // The set-up that the importer and the private-database script run.
    QVERIFY(Schema::create(db->connection()));
    QSqlQuery rows = db->exec("SELECT id, poetno, poemno FROM bookmark ORDER BY id");
    QStringList kept;
    while (rows.next())
        kept << rows.value(0).toString() + ":" + rows.value(1).toString() + "/"
                + rows.value(2).toString();
    QCOMPARE(kept, QStringList({"1:0002/0000", "2:0001/0000", "4:0001/0001"}));
    // The rows are the private instance's one reader's now, one per poem and reader.
    QSqlQuery key = db->exec(
        QStringLiteral(
            "SELECT GROUP_CONCAT(column_name ORDER BY seq_in_index) FROM information_schema.statistics "
            "WHERE table_schema = '%1' AND table_name = 'bookmark' AND index_name = 'bookmark_poem' "
            "AND non_unique = 0")
            .arg(db->memory()));
    QVERIFY(key.next());
    QCOMPARE(key.value(0).toString(), QStringLiteral("reader,dynastyno,poetno,poemno"));
    QSqlQuery readers =
        db->exec(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT reader) FROM `%1`.bookmark")
                     .arg(db->memory()));
    QVERIFY(readers.next());
    QCOMPARE(readers.value(0).toString(), QStringLiteral("lumo"));
    // A second run changes nothing.
    QVERIFY(Schema::create(db->connection()));
    QCOMPARE(db->count("bookmark"), 3);
    LumoWidget w(connectReader());
    w.initialize();
    SignalLog log(&w);
    w.addBookmark();
    QCOMPARE(db->count("bookmark"), 3);
    QCOMPARE(log.entries, QStringList());
}

QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
