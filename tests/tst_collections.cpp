/*
 * Imports a small package of poems, then the reader's own collections behind it, and checks that
 * keys and ids of the package never move while each collection poem keeps the code it was first
 * given. The tests form one sequence over one database: initTestCase() keeps dumps of the package
 * imported alone, afterThePackage() adds two collections, and the later tests read, repeat or
 * change that state. Results are compared as text, either a dump of a table or the single value of
 * a query. Which collections take part is set through CollectionsConfig before each import, so a
 * test that changes the folders puts them back for the next.
 */
#include "concordance/PoetRanges.h"
#include "import/Importer.h"
#include "search/PoemSearch.h"
#include "setup/CollectionsConfig.h"
#include "tests/ConfigHome.h"
#include "tests/ImportFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The reader's own collections (collections.conf) imported after the small package
// (tests/fixtures/poetry): a new dynasty, 明, and an existing one, 唐.
class TestCollections : public QObject, private ImportFixture
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in the order declared here, and there is no init() to reset the data
    // between them. A test moved or run by itself would miss what the earlier ones imported.
    void initTestCase();
    void afterThePackage();
    void notesAndSearch();
    void concordanceRuns();
    void packageAgain();
    void codesKept();
    void badCollection_data();
    void badCollection();
    void longTitleCut();

private:
    // LUMO_FIXTURES must be a string literal, since it is joined to the path by the compiler.
    QString fixture() const { return QStringLiteral(LUMO_FIXTURES "/poetry"); }
    QString packageKeys()
    {
        // The package holds 19 poems, so an id up to 19 is the package's and a higher one a
        // collection's. initTestCase() checks that number. The query stands in brackets with a
        // name of its own because dump() is given it in the place of a table.
        return dump(QStringLiteral("(SELECT id, dynastyno, dynasty, poetno, poet, poemno, caption "
                                   "FROM tsc WHERE id <= 19) k"));
    }
    QString collectionKeys()
    {
        return dump(QStringLiteral("(SELECT id, dynastyno, dynasty, poetno, poet, poemno, caption "
                                   "FROM tsc WHERE id > 19) k"));
    }
    static void write(const QString &path, const QByteArray &bytes);
    // The first column of the first row as text.
    QString single(const QString &sql);

    ConfigHome home;
    // Holds the two collection folders for the whole run and is deleted with the test object.
    QTemporaryDir folders;
    QString ming, tang;
    QString package; // the keys of the package imported alone
    QString packagePoems;
    // Its counts of skipped records are the base for the line that afterThePackage() expects.
    Importer::Summary alone;
};

void TestCollections::write(const QString &path, const QByteArray &bytes)
{
    // A failing QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test goes on.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    // codesKept() writes gaoqi.json a second time, and nothing of the longer first text may be
    // left in it.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString TestCollections::single(const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    // The marker tells a query without a row from one whose value is empty or NULL, as both of
    // those give an empty string.
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

void TestCollections::initTestCase()
{
    QVERIFY(home.isValid());
    QVERIFY(db.isOpen());
    Importer importer;
    QCOMPARE(importer.run(fixture()), 0);
    alone = importer.summary();
    // The limit of 19 in the dumps rests on this.
    QCOMPARE(alone.poems, 19);
    package = packageKeys();
    packagePoems = dump(QStringLiteral("(SELECT * FROM poem WHERE id <= 19) p"));
    // No collection yet: no kept record of their codes either.
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                   "table_schema = DATABASE() AND table_name = 'collection_code'")),
             QStringLiteral("0"));

    ming = folders.filePath(QStringLiteral("明诗小集"));
    // collection.json describes the folder: its name, its dynasty and its source. The poems are in
    // the other JSON files.
    write(ming + QStringLiteral("/collection.json"),
          R"({"name": "明诗小集", "dynasty": "明", "source": "某某编，2026"})");
    // Three records, but only two poems: the one with no paragraphs is to be skipped. Only the
    // first has notes, which end up in its memo.
    write(
        ming + QStringLiteral("/gaoqi.json"),
        R"([{"title": "梅花", "author": "高启", "paragraphs": ["琼姿只合在瑶台，", "谁向江南处处栽。"],
               "notes": ["瑶台：仙境。"]},
              {"title": "空", "author": "高启", "paragraphs": []},
              {"title": "秋望", "author": "高启", "paragraphs": ["霜后川原净。"]}])");
    write(
        ming + QStringLiteral("/tangyin.json"),
        R"([{"title": "桃花庵歌", "author": "唐寅", "paragraphs": ["桃花坞里桃花庵，桃花庵里桃花仙。"]}])");
    tang = folders.filePath(QStringLiteral("tang"));
    write(tang + QStringLiteral("/collection.json"),
          R"({"name": "唐诗拾遗", "dynasty": "唐", "source": "课堂选本"})");
    write(tang + QStringLiteral("/libai.json"),
          R"([{"title": "静夜思", "author": "李白", "paragraphs": ["床前看月光，疑是地上霜。"]}])");
}

void TestCollections::afterThePackage()
{
    QString error;
    // 明 is named first here, yet 唐 gets the lower ids below: the ids go by code, not by the order
    // of the folders.
    QVERIFY2(CollectionsConfig::setFolders({ming, tang}, &error), qPrintable(error));
    QVERIFY(QFile::exists(home.file(QStringLiteral("collections.conf"))));
    QString output;
    QCOMPARE(runBinary(fixture(), &output), 0);
    // Two poems of 高启, one of 唐寅 and one of 李白.
    QVERIFY2(output.contains(QStringLiteral(
                 "4 poems of 2 collections of the reader's own, after the package's.")),
             qPrintable(output));
    // A record without text is counted as the package's are.
    QMap<QString, int> skipped = alone.skipped;
    // The operator adds a missing reason with 0 first, so this holds even if the package skipped
    // nothing for want of text.
    ++skipped[QStringLiteral("no text")];
    QStringList why;
    int count = 0;
    // QMap goes through its keys in sorted order, and the printed line must list the reasons in
    // that order.
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it) {
        why << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        count += it.value();
    }
    QVERIFY2(output.contains(QStringLiteral("Skipped %1 records: %2.\n")
                                 .arg(count)
                                 .arg(why.join(QStringLiteral(", ")))),
             qPrintable(output.right(600)));
    // Every key and id of the package as it was; the collections' after it, in code order,
    // under poets of their own: 李白 of the collection is not the package's 李白 (C/0003).
    QCOMPARE(packageKeys(), package);
    QCOMPARE(dump(QStringLiteral("(SELECT * FROM poem WHERE id <= 19) p")), packagePoems);
    // 明 gets the letter after the package's last, G. 秋望 is the third record of its file but has
    // the code 0001, because the empty record before it takes none.
    QCOMPARE(collectionKeys(),
             QStringLiteral("20|C|唐|0005|李白|0000|静夜思\n"
                            "21|H|明|0001|高启|0000|梅花\n"
                            "22|H|明|0001|高启|0001|秋望\n"
                            "23|H|明|0002|唐寅|0000|桃花庵歌"));
    // 明 is listed after the package's dynasties.
    QCOMPARE(single(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dynastyno, dynasty) ORDER BY "
                                   "dynastyno SEPARATOR ' ') FROM catalogue_dynasty")),
             QStringLiteral("A先秦 B汉魏 C唐 D五代 E宋 F元 G清 H明"));
    // In the order of history, which the list follows.
    QCOMPARE(single(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dynastyno, dynasty) ORDER BY "
                                   "era, dynastyno SEPARATOR ' ') FROM catalogue_dynasty")),
             QStringLiteral("A先秦 B汉魏 C唐 D五代 E宋 F元 H明 G清"));
    // One record for each collection poem; the package's poems have none.
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM collection_code WHERE present = 1")),
             QStringLiteral("4"));
}

void TestCollections::notesAndSearch()
{
    // Paragraphs become lines of the text. The memo starts with the source, made of the
    // collection's name and its source entry, and the notes follow on a line of their own.
    QCOMPARE(single(QStringLiteral("SELECT CONCAT(content, '|', memo) FROM poem WHERE id = 21")),
             QStringLiteral("琼姿只合在瑶台，\n谁向江南处处栽。|来源：明诗小集（某某编，2026）\n"
                            "注释：瑶台：仙境。"));
    // Without notes the memo is the source line alone.
    QCOMPARE(single(QStringLiteral("SELECT memo FROM poem WHERE id = 20")),
             QStringLiteral("来源：唐诗拾遗（课堂选本）"));
    // Searched like any other poem.
    PoemSearch search(db.connection());
    QVERIFY(search.start(PoemSearch::wordsOf(QStringLiteral("桃花庵里"))));
    // Up to ten hits are asked for, so that a second, wrong one would be seen.
    const QList<PoemSearch::Hit> hits = search.next(10);
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first().id, 23);
}

void TestCollections::concordanceRuns()
{
    // 唐 in two runs of ids: the package's 1 to 19 and the collection's 20.
    const Reply<PoetRanges> ranges = PoetRanges::read(db.connection());
    // Checked before the reply is used through the arrow below.
    QVERIFY(ranges);
    const int poet = ranges->poetOf(20);
    // The index goes into at(), which needs a valid one.
    QVERIFY(poet >= 0);
    const PoetRanges::Poet &p = ranges->poets().at(poet);
    QCOMPARE(p.poetno, QStringLiteral("0005"));
    QCOMPARE(ranges->dynasties().at(p.dynasty).name, QStringLiteral("唐"));
    // Poets of both runs together: the one from the collection is the fifth.
    QCOMPARE(ranges->dynasties().at(p.dynasty).poets.size(), 5);
    // Here 明 comes last, as its code H does, although the order by era puts it before 清.
    QCOMPARE(ranges->dynasties().last().name, QStringLiteral("明"));
    // Poem 8 is in the package's run, so both runs belong to one and the same 唐, not to two
    // entries.
    QCOMPARE(ranges->poets().at(ranges->poetOf(8)).dynasty, p.dynasty);
}

void TestCollections::packageAgain()
{
    // The package again, with the collections: every key as it was.
    const QString all = dump(QStringLiteral("tsc"));
    const QString poems = dump(QStringLiteral("poem"));
    Importer again;
    QCOMPARE(again.run(fixture()), 0);
    // Whole tables are compared, the collections' rows included, so a second import may change
    // nothing.
    QCOMPARE(dump(QStringLiteral("tsc")), all);
    QCOMPARE(dump(QStringLiteral("poem")), poems);
    // Without them: the package's keys alone, as when it was imported alone.
    QString error;
    // An empty list of folders leaves the collections out of the next import.
    QVERIFY(CollectionsConfig::setFolders({}, &error));
    Importer packageAlone;
    QCOMPARE(packageAlone.run(fixture()), 0);
    // The whole table equals the dump that was limited to the first 19 ids, so no row of a
    // collection is left.
    QCOMPARE(dump(QStringLiteral("tsc")), package);
    // The codes given stay in the record.
    QCOMPARE(single(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(present)) FROM "
                                   "collection_code")),
             QStringLiteral("4/0"));
    // And back: the same codes.
    QVERIFY(CollectionsConfig::setFolders({ming, tang}, &error));
    Importer back;
    QCOMPARE(back.run(fixture()), 0);
    QCOMPARE(dump(QStringLiteral("tsc")), all);
}

void TestCollections::codesKept()
{
    // 梅花 removed, 冬夜 added before 秋望, 唐寅's file renamed: 秋望 keeps its code, 冬夜 gets
    // a new one, never 梅花's; 桃花庵歌 of another file is another record.
    write(ming + QStringLiteral("/gaoqi.json"),
          R"([{"title": "冬夜", "author": "高启", "paragraphs": ["寒灯照壁。"]},
              {"title": "秋望", "author": "高启", "paragraphs": ["霜后川原净。"]}])");
    QVERIFY(QFile::rename(ming + QStringLiteral("/tangyin.json"),
                          ming + QStringLiteral("/tang-yin.json")));
    Importer importer;
    QCOMPARE(importer.run(fixture()), 0);
    QCOMPARE(packageKeys(), package);
    // Ids follow the codes, so 秋望 moves up to 21 although 冬夜 stands before it in the file. 唐寅
    // remains poet 0002, but his poem, now from a file of another name, gets 0001.
    QCOMPARE(collectionKeys(),
             QStringLiteral("20|C|唐|0005|李白|0000|静夜思\n"
                            "21|H|明|0001|高启|0001|秋望\n"
                            "22|H|明|0001|高启|0002|冬夜\n"
                            "23|H|明|0002|唐寅|0001|桃花庵歌"));
    // The codes no longer in use stay on record: that of 梅花 and the former one of 桃花庵歌.
    QCOMPARE(single(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dynastyno, poetno, poemno) ORDER BY "
                                   "dynastyno, poetno, poemno) FROM collection_code "
                                   "WHERE present = 0")),
             QStringLiteral("H00010000,H00020000"));
}

void TestCollections::badCollection_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    // The comma after "y" is missing. Bytes are counted from the start of the file, across the
    // line break, and the 33rd is the quote that opens "paragraphs", where a comma should have
    // come.
    QTest::newRow("malformed json")
        << "bad.json"
        << "[\n {\"author\": \"x\", \"title\": \"y\" \"paragraphs\": []}\n]\n"
        << "/bad.json: malformed JSON at byte 33";
    // Valid JSON, but its only record has no text, so nothing remains to import.
    QTest::newRow("no poems") << "bad.json"
                              << "[{\"author\": \"x\", \"title\": \"y\", \"paragraphs\": []}]"
                              << "/bad.json: holds no poems";
    // A null content, as opposed to an empty one, tells the test to remove the file.
    QTest::newRow("no description") << "collection.json" << QString() << "is not a collection";
}

void TestCollections::badCollection()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // cp -r puts the folder with its own name into the temporary one, so the damage is done to a
    // copy and ming stays as it is for the other tests.
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), ming, dir.path()}) == 0);
    const QString copy = dir.filePath(QStringLiteral("明诗小集"));
    if (content.isNull())
        QVERIFY(QFile::remove(copy + QLatin1Char('/') + file));
    else
        write(copy + QLatin1Char('/') + file, content.toUtf8());
    QString error;
    // The sound collection comes first, so the import has to be refused even though only the
    // second one is bad.
    QVERIFY(CollectionsConfig::setFolders({tang, copy}, &error));
    refused(fixture(), message);
    // Puts the good folders back for the next row and the next test.
    QVERIFY(CollectionsConfig::setFolders({ming, tang}, &error));
}

void TestCollections::longTitleCut()
{
    // A title far over the caption's 1,000 characters is cut to fit, as a package title is.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("long"));
    // There is no source entry here, and the import is expected to succeed without one.
    write(folder + QStringLiteral("/collection.json"), R"({"name": "长题", "dynasty": "宋"})");
    write(folder + QStringLiteral("/a.json"),
          "[{\"title\": \"" + QByteArray(3000, 'x')
              + "\", \"author\": \"无名氏\", "
                "\"paragraphs\": [\"一句。\"]}]");
    QString error;
    // The only collection, so its poem is the first after the package and has the id 20.
    QVERIFY(CollectionsConfig::setFolders({folder}, &error));
    QString output;
    QCOMPARE(runBinary(fixture(), &output), 0);
    QVERIFY2(output.contains(QStringLiteral("Texts cut to fit their columns: 1 tsc.caption.")),
             qPrintable(output));
    // 宋 is the package's E, where the new poet gets the code 0006. Of the 3,000 characters 1,000
    // are kept.
    QCOMPARE(single(QStringLiteral("SELECT CONCAT(dynastyno, poetno, poemno, ' ', "
                                   "CHAR_LENGTH(caption)) FROM tsc WHERE id = 20")),
             QStringLiteral("E00060000 1000"));
    QCOMPARE(packageKeys(), package);
    QVERIFY(CollectionsConfig::setFolders({ming, tang}, &error));
}

// Nothing here shows a window, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestCollections)
#include "tst_collections.moc"
