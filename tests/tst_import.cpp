/*
 * Runs the chinese-poetry importer over a small package and checks the tables it leaves in a test
 * database: codes, ids, texts, search index, refusals and the swap of new tables for old.
 * initTestCase() imports the fixture once into the database that the slots share. Qt Test runs
 * slots in the order of their declaration, so those that replace the collection put the fixture
 * back at their end, apart from the last. Imports run in process for their summary, through
 * runBinary() for exit code and output, or step by step with TableLoader where a test intervenes
 * before the swap.
 */
#include "db/CatalogueSummary.h"
#include "db/CollectionFacts.h"
#include "db/DbSettings.h"
#include "db/SqlFile.h"
#include "import/AnthologyMatcher.h"
#include "import/CodeAssigner.h"
#include "import/Importer.h"
#include "import/PackageManifest.h"
#include "import/SearchIndexBuilder.h"
#include "import/TableLoader.h"
#include "search/PoemSearch.h"
#include "search/SearchIndex.h"
#include "tests/ImportFixture.h"
#include "tests/TestDb.h"
#include "tests/TestFiles.h"
#include "text/ChineseConverter.h"
#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// A copied package's own list made to describe its files as they are now.
bool relist(const QString &folder)
{
    // Nothing is written until the list has been parsed and the listed files have been read, so a
    // false from one of those steps leaves the package's list as it was.
    QFile list(QDir(folder).filePath(PackageManifest::ownFileName()));
    if (!list.open(QIODevice::ReadOnly))
        return false;
    QString error;
    std::optional<PackageManifest> m = PackageManifest::fromJson(list.readAll(), &error);
    list.close();
    if (!m)
        return false;
    // Walks the files already listed, so it suits packages with changed files. An added file stays
    // unlisted, and a removed one makes open() fail and the function return false. Writing to sums
    // while iterating over files is fine, since the two are separate members.
    for (const QString &f : std::as_const(m->files)) {
        QFile file(QDir(folder).filePath(QStringLiteral("dist/") + f));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m->sums.insert(f, PackageManifest::sumOf(file.readAll()));
    }
    // The same QFile was closed above and can be opened again for writing. Truncate matters when
    // the new text is shorter than the old, whose tail would otherwise stay behind and spoil the
    // JSON. The file is flushed and closed when list goes out of scope, before the caller starts
    // an import.
    return list.open(QIODevice::WriteOnly | QIODevice::Truncate) && list.write(m->toJson()) > 0;
}

} // namespace

// lumo-import on a small hand-made package (tests/fixtures/poetry) in the package's
// JSON shapes; tst_realpackage imports the real one.
class TestImport : public QObject, private ImportFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void idsFollowCodes();
    void biographies_data();
    void biographies();
    void templateSlot();
    void memo_data();
    void memo();
    void text_data();
    void text();
    void skippedCounted();
    void extras();
    void hanCounted();
    void packedListExtras();
    void searchIndex();
    void anthologyTextKept();
    void anthologyPoemsOfTheirOwn();
    void repeatsLinked();
    void determinism();
    void swapWhileReading();
    void badPackage_data();
    void badPackage();
    void codeOverflow();
    void longTitle();
    void oneImportAtATime();
    void sampleOverImport();
    void changedBeforeSwap_data();
    void changedBeforeSwap();
    void searchChangedBeforeSwap();
    void rebuildCommand();
    void unlistedFileNotRead();
    void realCollectionKeys();

private:
    // Feeds the tests that drive TableLoader directly and need known row counts without reading a
    // package.
    static ImportData smallData();
    QString fixture() const { return QStringLiteral(LUMO_FIXTURES "/poetry"); }
    bool copyFixture(const QString &to);

    // Summary of the import made by initTestCase(). Later imports leave it alone, so it stays the
    // measure of the plain fixture: anthologyPoemsOfTheirOwn() expects first.poems + 2, for
    // example.
    Importer::Summary first;
};

// Three poems by two poets and the template, as CodeAssigner hands them to the loader.
ImportData TestImport::smallData()
{
    // The row counts that follow from this data are written out in other tests: 3 poems, and 2
    // rows for the table poet, which are 李白's biography and the template, as 诗经 gets no biography.
    // Adding a row here means changing the expected messages in changedBeforeSwap_data() and the
    // counts in oneImportAtATime().
    ImportData data;
    const auto poem = [&](const char *dynastyno, const char *dynasty, const char *poetno,
                          const char *poet, const char *poemno, const char *caption) {
        ImportData::Poem p;
        // Ids count up from 1 in the order of the calls, so the calls below stand in the order of
        // their codes: A/0001/0000 gets 1, C/0001/0000 gets 2 and C/0001/0001 gets 3.
        p.id = int(data.poems.size()) + 1;
        p.dynastyno = QString::fromUtf8(dynastyno);
        p.dynasty = QString::fromUtf8(dynasty);
        p.poetno = QString::fromUtf8(poetno);
        p.poet = QString::fromUtf8(poet);
        p.poemno = QString::fromUtf8(poemno);
        p.caption = QString::fromUtf8(caption);
        p.content = p.caption + QStringLiteral("，其文。");
        data.poems << p;
    };
    poem("A", "先秦", "0001", "诗经", "0000", "关雎");
    poem("C", "唐", "0001", "李白", "0000", "静夜思");
    poem("C", "唐", "0001", "李白", "0001", "早发白帝城");
    data.poets << ImportData::Poet{QStringLiteral("C"), QStringLiteral("0001"),
                                   QStringLiteral("李白，字太白。")}
               << ImportData::Poet{CollectionFacts::templateDynastyNo(),
                                   CollectionFacts::templatePoetNo(),
                                   CollectionFacts::templateText()};
    // Counts the poets who have poems, 诗经 and 李白. That data.poets also has two entries is a
    // coincidence: it leaves out 诗经 and includes the template, which has no poems.
    data.poetCount = 2;
    return data;
}

// Copies the fixture so that a test can damage or extend it. The target must not exist yet: cp -r
// then creates it as the copy itself, whereas for an existing folder it would put the copy in a
// subfolder named poetry and the paths used by the tests would miss it. A cp that cannot start,
// crashes or exits with an error gives false.
bool TestImport::copyFixture(const QString &to)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), fixture(), to});
    return cp.waitForFinished() && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
}

// Run in process, because the counts in summary() are wanted later and the command gives back just
// an exit code and text. The slots after this one rely on the 19 poems it loads.
void TestImport::initTestCase()
{
    QVERIFY(db.isOpen());
    Importer importer;
    QCOMPARE(importer.run(fixture()), 0);
    first = importer.summary();
}

void TestImport::keys_data()
{
    // The ids run through the whole fixture, so a poem added to one file moves the ids of the
    // poems after it. 太宗皇帝, for instance, has two poems, 5 and 6, which is why 王維 starts at 7; the
    // second of them has no row here, but text_data() checks it under C/0001/0001.
    QTest::addColumn<QString>("poet");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");
    // The anonymous book stands for its poet; the first poem of the tradition is id 1.
    QTest::newRow("shijing first") << "诗经"
                                   << "关雎"
                                   << "A/0001/0000" << 1;
    QTest::newRow("shijing second") << "诗经"
                                    << "葛覃"
                                    << "A/0001/0001" << 2;
    QTest::newRow("chuci") << "屈原"
                           << "离骚"
                           << "A/0002/0000" << 3;
    QTest::newRow("caocao") << "曹操"
                            << "观沧海"
                            << "B/0001/0000" << 4;
    QTest::newRow("tang file 0") << "太宗皇帝"
                                 << "帝京篇十首 一"
                                 << "C/0001/0000" << 5;
    // poet.tang.200 comes before poet.tang.1000: files go by their number.
    QTest::newRow("tang file 200") << "王維"
                                   << "相思"
                                   << "C/0002/0000" << 7;
    QTest::newRow("tang file 1000") << "李白"
                                    << "靜夜思"
                                    << "C/0003/0000" << 8;
    QTest::newRow("tang addendum") << "佚名"
                                   << "无题"
                                   << "C/0004/0000" << 9;
    QTest::newRow("huajianji") << "温庭筠"
                               << "菩萨蛮 其一"
                               << "D/0001/0000" << 10;
    QTest::newRow("nantang") << "李煜"
                             << "虞美人·春花秋月何时了"
                             << "D/0002/0000" << 11;
    QTest::newRow("song shi") << "蘇軾"
                              << "題西林壁"
                              << "E/0001/0000" << 12;
    // 苏轼 in traditional script is the one 全宋诗 poet 蘇軾: one poet, 词 after 诗.
    QTest::newRow("song ci joined") << "蘇軾"
                                    << "水调歌头"
                                    << "E/0001/0001" << 13;
    QTest::newRow("song shi 2") << "張先"
                                << "句"
                                << "E/0002/0000" << 14;
    // 张先 and 張先 of the 词 both lead to 張先: two names of one corpus stay apart.
    QTest::newRow("ci name simplified") << "张先"
                                        << "天仙子"
                                        << "E/0003/0000" << 15;
    QTest::newRow("ci name traditional") << "張先"
                                         << "天仙子"
                                         << "E/0004/0000" << 16;
    QTest::newRow("ci only") << "柳永"
                             << "雨霖铃"
                             << "E/0005/0000" << 17;
    QTest::newRow("yuanqu") << "关汉卿"
                            << "诈妮子调风月・仙吕/点绛唇"
                            << "F/0001/0000" << 18;
    QTest::newRow("nalan") << "纳兰性德"
                           << "长相思·山一程"
                           << "G/0001/0000" << 19;
}

void TestImport::keys()
{
    QFETCH(QString, poet);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    QFETCH(int, id);
    // The tables are joined by code and then required to agree on the id as well, so a poem whose
    // two rows got different ids is not found and the first next() fails. The second next() makes
    // sure that poet and caption together name a single poem.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT CONCAT(t.dynastyno, '/', t.poetno, '/', t.poemno), p.id "
                               "FROM tsc t JOIN poem p USING (dynastyno, poetno, poemno) "
                               "WHERE t.poet = ? AND t.caption = ? AND t.id = p.id"),
                {poet, caption});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), key);
    QCOMPARE(q.value(1).toInt(), id);
    QVERIFY(!q.next());
}

void TestImport::idsFollowCodes()
{
    QCOMPARE(db.count(QStringLiteral("tsc")), 19);
    QCOMPARE(db.count(QStringLiteral("poem")), 19);
    QSqlQuery q = db.exec(QStringLiteral("SELECT id FROM tsc ORDER BY dynastyno, poetno, poemno"));
    // Reading in code order and counting along proves that the ids are exactly 1 to 19, without a
    // gap or a repeat, and rise with the code. The comparison after the loop catches a result that
    // ends early.
    int expected = 0;
    while (q.next())
        QCOMPARE(q.value(0).toInt(), ++expected);
    QCOMPARE(expected, 19);
    // DISTINCT works on code and name joined, so a dynasty code that had been stored with two
    // names would appear twice in the list and fail the comparison.
    QSqlQuery dynasties =
        db.exec(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT(dynastyno, dynasty) "
                               "ORDER BY dynastyno SEPARATOR ' ') FROM tsc"));
    QVERIFY(dynasties.next());
    QCOMPARE(dynasties.value(0).toString(), QStringLiteral("A先秦 B汉魏 C唐 D五代 E宋 F元 G清"));
}

void TestImport::biographies_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("content");
    QTest::newRow("tang") << "C/0001"
                          << "帝姓李氏，諱世民。";
    // Two 诗 entries of one name and the 词 entry of the joined name, one text, the
    // longest first (BiographyJoin).
    QTest::newRow("joined") << "E/0001"
                            << "苏轼：北宋文学家。\n蘇軾，字子瞻。\n號東坡居士。";
    QTest::newRow("nantang") << "D/0002"
                             << "李煜，南唐后主。";
    QTest::newRow("none") << "C/0002" << QString();
}

void TestImport::biographies()
{
    QFETCH(QString, key);
    QFETCH(QString, content);
    // The key is split at its slash: "E/0001" gives dynastyno E and poetno 0001. A biography
    // belongs to a poet, so there is no third part for a poem.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT content FROM poet WHERE dynastyno = ? AND poetno = ?"),
                {key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1, 1)});
    // A null QString in the data row means that the poet must have no row in the table at all.
    // Testing for null rather than for empty keeps that apart from a row with an empty biography,
    // which would fail here.
    if (content.isNull()) {
        QVERIFY(!q.next());
        return;
    }
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), content);
}

void TestImport::templateSlot()
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT content FROM poet WHERE dynastyno = 'O' AND poetno = '0023'"));
    QVERIFY(q.next());
    QString text = q.value(0).toString();
    // The placeholder starts at index 11, after the eleven characters 本集尚未收录诗人小传：, and is two
    // characters long. The text therefore needs at least 11 + 2 = 13 characters before the slot
    // can be read and replaced.
    QVERIFY(text.size() >= 13);
    QCOMPARE(text.mid(CollectionFacts::namePosition, CollectionFacts::nameLength),
             QStringLiteral("某某"));
    // What the reader makes of it for a poet without a biography.
    text.replace(11, 2, QStringLiteral("王維"));
    QCOMPARE(text, QStringLiteral("本集尚未收录诗人小传：王維的生平事迹，有待后人考订补录。"));
}

void TestImport::memo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("memo");
    QTest::newRow("chapter") << "A/0001/0000"
                             << "章节：国风·周南";
    QTest::newRow("chuci section") << "A/0002/0000"
                                   << "章节：离骚";
    QTest::newRow("strains") << "C/0001/0000"
                             << "平仄：平平平仄仄，平仄仄平平。";
    QTest::newRow("anthology and tags") << "C/0002/0000"
                                        << "选本：唐诗三百首\n标签：五言絕句、相思";
    QTest::newRow("note text") << "C/0004/0000"
                               << "注释：长沙窑“补遗”《全唐诗》";
    QTest::newRow("notes") << "D/0001/0000"
                           << "词牌：菩萨蛮\n注释：1.小山--眉样。\n2.鬓云--鬓发如云。";
    QTest::newRow("ci tags") << "E/0005/0000"
                             << "词牌：雨霖铃\n标签：婉约";
    QTest::newRow("nothing") << "B/0001/0000"
                             << "";
}

void TestImport::memo()
{
    QFETCH(QString, key);
    QFETCH(QString, memo);
    const QStringList k = key.split(QLatin1Char('/'));
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT memo FROM poem WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
        {k.at(0), k.at(1), k.at(2)});
    QVERIFY(q.next());
    // QString treats a null and an empty string as equal, so the row "nothing" accepts a NULL memo
    // as well as an empty one.
    QCOMPARE(q.value(0).toString(), memo);
}

void TestImport::text_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("content");
    QTest::newRow("paragraphs")
        << "A/0001/0000"
        << "关雎"
        << "关关雎鸠，在河之洲。窈窕淑女，君子好逑。\n参差荇菜，左右流之。窈窕淑女，寤寐求之。";
    QTest::newRow("title spaces") << "C/0001/0000"
                                  << "帝京篇十首 一"
                                  << "秦川雄帝宅，函谷壯皇居。";
    // Blank title; a punctuation fragment joins the line before; a blank line goes.
    QTest::newRow("fragments") << "C/0001/0001"
                               << "无题"
                               << "綺殿千尋起，離宮百雉餘（一作殿）。\n連甍遙接漢，飛觀迥凌虛。";
    QTest::newRow("traditional kept") << "C/0003/0000"
                                      << "靜夜思"
                                      << "牀前明月光，疑是地上霜。\n舉頭望明月，低頭思故鄉。";
}

void TestImport::text()
{
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, content);
    const QStringList k = key.split(QLatin1Char('/'));
    // This query joins tsc and poem by id, while keys() joins them by code. Between them they
    // cover both ways of getting from a catalogue entry to its text.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT t.caption, p.content FROM tsc t JOIN poem p USING (id) "
                               "WHERE t.dynastyno = ? AND t.poetno = ? AND t.poemno = ?"),
                {k.at(0), k.at(1), k.at(2)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), caption);
    QCOMPARE(q.value(1).toString(), content);
}

void TestImport::skippedCounted()
{
    // value() gives 0 for a reason that was not recorded, so a reason renamed in the importer
    // shows up here as 0 instead of 1. Skipped records take no code and no id, and the 19 poems
    // are those left after them.
    QCOMPARE(first.skipped.value(QStringLiteral("no text")), 1);
    QCOMPARE(first.skipped.value(QStringLiteral("no author")), 1);
    QCOMPARE(first.poems, 19);
    QCOMPARE(first.poets, 16);
    QCOMPARE(first.biographies, 4);
}

void TestImport::extras()
{
    // Beside each pair its era rank, which only orders the list (tst_collections).
    QCOMPARE(dump(QStringLiteral("(SELECT dynastyno, dynasty FROM catalogue_dynasty) c")),
             dump(QStringLiteral("(SELECT DISTINCT dynastyno, dynasty FROM tsc) d")));
    QCOMPARE(dump(QStringLiteral("(SELECT dynastyno, poetno, poet, poems FROM catalogue_poet) c")),
             dump(QStringLiteral("(SELECT dynastyno, poetno, poet, COUNT(*) FROM tsc "
                                 "GROUP BY dynastyno, poetno, poet) p")));
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT poems, min_id, max_id, version FROM catalogue_info"));
    // The stamp table must hold exactly one row. With 19 poems and ids from 1 to 19 the range has
    // no gaps, which agrees with idsFollowCodes(). The version is just required to be present,
    // because determinism() shows that it changes with each import.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 19);
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toInt(), 19);
    QVERIFY(!q.value(3).toString().isEmpty());
    QVERIFY(!q.next());
}

// Each poet's Han characters, for the concordance's rate: those of its poems' texts.
void TestImport::hanCounted()
{
    // The sum is made again from the stored texts, keyed by the two codes joined, such as "C0001".
    // operator[] creates an entry even when a text adds 0, so a poet without Han characters must
    // still be in catalogue_poet, with the count 0, for the maps to be equal.
    QMap<QString, qint64> expected;
    QSqlQuery q = db.exec(QStringLiteral("SELECT dynastyno, poetno, content FROM poem"));
    while (q.next())
        expected[q.value(0).toString() + q.value(1).toString()] +=
            PoemText::hanCount(q.value(2).toString());
    QMap<QString, qint64> counted;
    q = db.exec(QStringLiteral("SELECT dynastyno, poetno, han FROM catalogue_poet"));
    while (q.next())
        counted[q.value(0).toString() + q.value(1).toString()] += q.value(2).toLongLong();
    QCOMPARE(counted, expected);
    // Two maps full of zeros would also be equal, so at least one poet must have a count above
    // zero.
    QVERIFY(std::any_of(counted.cbegin(), counted.cend(), [](qint64 n) { return n > 0; }));
}

void TestImport::packedListExtras()
{
    // Each poem list carries, in its order, the first clause of each poem whose caption
    // stands more than once in it (王維's two 相思), the captions and those clauses
    // normalized; each poet list the poets' counts and names normalized.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("package"));
    QVERIFY(copyFixture(folder));
    QFile file(folder + QStringLiteral("/dist/quantangshi/poet.tang.200.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonArray poems = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    // The first record is copied under the same title with another second clause. 王維 then has two
    // poems called 相思, the one case in this package where a caption repeats within a poet's list
    // and the openings are needed to tell the poems apart.
    QJsonObject again = poems.at(0).toObject();
    QCOMPARE(again.value(QStringLiteral("title")).toString(), QStringLiteral("相思"));
    again.insert(QStringLiteral("paragraphs"),
                 QJsonArray{QStringLiteral("紅豆生南國，春來又幾枝。")});
    poems.append(again);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(poems).toJson());
    file.close();
    // Without new sums in the package's list the changed file would be refused as not being the
    // file of this version, as badPackage_data() shows for a single changed byte.
    QVERIFY(relist(folder));
    QCOMPARE(runBinary(folder), 0);

    const QChar sep = CatalogueSummary::separator();
    int repeated = 0;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT dynastyno, poetno, poemnos, captions, openings, normalized, normalized_openings, "
        "normalization FROM catalogue_poem_list"));
    while (q.next()) {
        // The packed columns are parallel lists, so entry i of one belongs to entry i of the
        // others. split() keeps empty parts, which holds the openings in step with the codes: a
        // poet with a single poem has an empty openings text, and that splits into one empty
        // entry, matching the one code.
        const QStringList codes = q.value(2).toString().split(sep);
        const QStringList captions = q.value(3).toString().split(sep);
        const QStringList openings = q.value(4).toString().split(sep);
        QCOMPARE(openings.size(), codes.size());
        QCOMPARE(q.value(5).toString().split(sep), SearchText::normalizeAll(captions));
        QCOMPARE(q.value(6).toString().split(sep), SearchText::normalizeAll(openings));
        QCOMPARE(q.value(7).toString(), SearchText::version());
        for (qsizetype i = 0; i < codes.size(); ++i) {
            // A caption that stands once in the poet's list must have an empty opening. For a
            // repeated one the opening is compared with the first clause taken afresh from the
            // stored poem, and it must not be empty, or the two entries would look the same.
            if (captions.count(captions.at(i)) < 2) {
                QCOMPARE(openings.at(i), QString());
                continue;
            }
            ++repeated;
            QSqlQuery text = db.exec(
                QStringLiteral("SELECT content FROM poem WHERE dynastyno = '%1' AND poetno = '%2' "
                               "AND poemno = '%3'")
                    .arg(q.value(0).toString(), q.value(1).toString(), codes.at(i)));
            QVERIFY(text.next());
            QCOMPARE(openings.at(i), PoemText::firstClause(text.value(0).toString()));
            QVERIFY(!openings.at(i).isEmpty());
        }
    }
    // Both 相思 are counted, since each of them sees a caption that occurs twice. The total also
    // proves that the loop reached the repeated case at all.
    QCOMPARE(repeated, 2);
    q = db.exec(QStringLiteral(
        "SELECT dynastyno, poetnos, poets, poems, normalized, normalization FROM catalogue_poet_list"));
    int lists = 0;
    while (q.next()) {
        ++lists;
        const QStringList codes = q.value(1).toString().split(sep);
        const QStringList names = q.value(2).toString().split(sep);
        const QStringList counts = q.value(3).toString().split(sep);
        // Counts and codes are parallel in the poet lists too. Each packed count is checked
        // against a fresh COUNT(*) on tsc, which would reveal counts that are right in sum but
        // shifted by one place.
        QCOMPARE(counts.size(), codes.size());
        QCOMPARE(q.value(4).toString().split(sep), SearchText::normalizeAll(names));
        QCOMPARE(q.value(5).toString(), SearchText::version());
        for (qsizetype i = 0; i < codes.size(); ++i) {
            QSqlQuery count = db.exec(
                QStringLiteral("SELECT COUNT(*) FROM tsc WHERE dynastyno = '%1' AND poetno = '%2'")
                    .arg(q.value(0).toString(), codes.at(i)));
            QVERIFY(count.next());
            QCOMPARE(counts.at(i), count.value(0).toString());
        }
    }
    // With no rows the loop above would have checked nothing and the test would still pass.
    QVERIFY(lists > 0);
    QCOMPARE(runBinary(fixture()), 0);
}

void TestImport::searchIndex()
{
    // Built for this very catalogue, of every poem, the texts normalized.
    QCOMPARE(dump(QStringLiteral("(SELECT version, parts, poems FROM search_info) s")),
             dump(QStringLiteral("(SELECT version, %1, poems FROM catalogue_info) c")
                      .arg(SearchIndex::partCount)));
    // The names of the index tables contain the name of a set, so they have to be looked up in the
    // live index instead of being written out here.
    const QString set = SearchIndex::info(db.connection())->set;
    QString parts;
    // Joins the part tables into one SELECT with UNION ALL, which keeps duplicates. A poem stored
    // in two parts would thus appear twice in the ordered result and break the comparison with tsc
    // below.
    for (int part = 1; part <= SearchIndex::partCount; ++part)
        parts += (parts.isEmpty() ? QString() : QStringLiteral(" UNION ALL "))
            + QStringLiteral("SELECT id, title, poet, body FROM %1")
                  .arg(SearchIndex::partTable(part, set));
    // The parts together and the head, each.
    for (const QString &from : {QStringLiteral("(%1) s").arg(parts), SearchIndex::headTable(set)}) {
        // Both results are ordered by id and walked in step, row against row. The same loop serves
        // the union of the parts and the head table, each of which must hold all 19 poems.
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT id, title, poet, body FROM %1 ORDER BY id").arg(from));
        QSqlQuery r = db.exec(
            QStringLiteral("SELECT t.id, t.caption, t.poet, p.content FROM tsc t JOIN poem p "
                           "USING (dynastyno, poetno, poemno) ORDER BY t.id"));
        int rows = 0;
        while (r.next()) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), r.value(0).toInt());
            for (int i = 1; i <= 3; ++i)
                QCOMPARE(q.value(i).toString(), SearchText::normalize(r.value(i).toString()));
            ++rows;
        }
        // An index row left over after the last poem of tsc would be a poem that the catalogue
        // does not have.
        QVERIFY(!q.next());
        QCOMPARE(rows, 19);
    }
    PoemSearch search(db.connection());
    // The words are in simplified script, the poem in traditional: 床 here stands for 牀 in the
    // text. The hit depends on the query and the index being normalized alike.
    QVERIFY(search.start(PoemSearch::wordsOf(QStringLiteral("床前明月光"))));
    const QList<PoemSearch::Hit> hits = search.next(10);
    QCOMPARE(hits.size(), 1);
    QCOMPARE(dump(QStringLiteral("(SELECT caption FROM tsc WHERE id = %1) t").arg(hits.first().id)),
             QStringLiteral("靜夜思"));
}

void TestImport::anthologyTextKept()
{
    // 唐诗三百首 gives 相思 with 願君休采擷 where 全唐诗 has 願君多采擷: the anthology's text
    // is kept beside the poem's own.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT CONCAT(dynastyno, '/', poetno, '/', poemno), seq, source, title, content "
        "FROM anthology_text ORDER BY dynastyno, poetno, poemno, seq"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("C/0002/0000"));
    QCOMPARE(q.value(1).toInt(), 0);
    QCOMPARE(q.value(2).toString(), QStringLiteral("唐诗三百首（全唐诗本）"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("相思"));
    QCOMPARE(q.value(4).toString(),
             QStringLiteral("紅豆生南國，春來發幾枝。\n願君休采擷，此物最相思。"));
    QVERIFY(!q.next());
    QCOMPARE(first.anthologyTexts, 1);
    // Found by the anthology's text, which the poem's own does not hold.
    PoemSearch search(db.connection());
    // Typed in simplified script again, while the stored anthology text has 願君休采擷. 王維's own poem
    // reads 多 in the place of 休, so a search of the poems' own texts would find nothing.
    QVERIFY(search.start(PoemSearch::wordsOf(QStringLiteral("愿君休采撷"))));
    const QList<PoemSearch::Hit> hits = search.next(10);
    QCOMPARE(hits.size(), 1);
    // Id 7 is 王維's 相思: the hit names the corpus poem to which the anthology's text belongs, not a
    // separate entry. inAnthologyAlone() must then report that the words match nowhere but in that
    // text.
    QCOMPARE(hits.first().id, 7);
    QVERIFY(PoemSearch::inAnthologyAlone(hits.first(), search.words()));
}

void TestImport::anthologyPoemsOfTheirOwn()
{
    // The package with 千家诗 (tests/fixtures/anthology): 靜夜思 with the corpus's text in
    // other punctuation, a 帝京篇 of 太宗皇帝 that shares its title with his corpus poem but
    // not a clause, and another poem found nowhere, both of them （明）.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("poetry"));
    QVERIFY(copyFixture(folder));
    QVERIFY(QDir(folder).mkpath(QStringLiteral("dist/mengxue")));
    QVERIFY(QFile::copy(QStringLiteral(LUMO_FIXTURES "/anthology/qianjiashi.json"),
                        folder + QStringLiteral("/dist/mengxue/qianjiashi.json")));
    // The list is extended by hand, because relist() just renews the sums of files already listed,
    // and a file that is not listed is not read, as unlistedFileNotRead() shows.
    QFile manifest(folder + QStringLiteral("/lumo-manifest.json"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    QJsonObject list = QJsonDocument::fromJson(manifest.readAll()).object();
    manifest.close();
    QJsonArray files = list.value(QStringLiteral("files")).toArray();
    // Listed as every file is: its size and SHA-256.
    QFile added(folder + QStringLiteral("/dist/mengxue/qianjiashi.json"));
    QVERIFY(added.open(QIODevice::ReadOnly));
    const QByteArray bytes = added.readAll();
    files.append(QJsonObject{
        {QStringLiteral("path"), QStringLiteral("mengxue/qianjiashi.json")},
        {QStringLiteral("sha256"),
         QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
        {QStringLiteral("size"), qint64(bytes.size())}});
    list.insert(QStringLiteral("files"), files);
    QVERIFY(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write(QJsonDocument(list).toJson());
    manifest.close();

    // Takes the part of the catalogue before 明. The codes A to G hold the 19 fixture poems, and 明
    // has H, so the added poems get ids 20 and 21 and nothing in this part may move.
    const QString keys = QStringLiteral(
        "(SELECT id, dynastyno, poetno, poemno, caption FROM tsc WHERE dynastyno < 'H') k");
    const QString before = dump(keys);
    Importer importer;
    QCOMPARE(importer.run(folder), 0);
    // Every key and id of before stays; the new poems come after them, under 明 (H).
    QCOMPARE(dump(keys), before);
    // Three poems are in the added file. One is recognised as 李白's 靜夜思 and gets a tag, the other
    // two become poems of their own, hence 19 + 2 = 21.
    QCOMPARE(importer.summary().poems, first.poems + 2);
    QCOMPARE(importer.summary().loosePoems, 2);
    QCOMPARE(importer.summary().anthologies.value(QStringLiteral("千家诗")),
             QStringLiteral("1/2/3"));
    // The 选本 menu's lists: each file's poems in the file's order (靜夜思, then 明's two).
    QCOMPARE(dump(QStringLiteral("catalogue_selection")),
             QStringLiteral("0|0|唐诗三百首（全唐诗本）|7\n0|1|千家诗|8,20,21"));
    QCOMPARE(dump(QStringLiteral("(SELECT id, dynastyno, dynasty, poetno, poet, poemno, caption "
                                 "FROM tsc WHERE dynastyno >= 'H') n")),
             QStringLiteral("20|H|明|0001|太宗皇帝|0000|帝京篇十首 一\n"
                            "21|H|明|0001|太宗皇帝|0001|春日"));
    const auto single = [this](const QString &sql, const QVariantList &values = {}) {
        QSqlQuery q = db.exec(sql, values);
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    };
    QCOMPARE(single(QStringLiteral("SELECT CONCAT(content, '|', memo) FROM poem WHERE id = 20")),
             QStringLiteral("春山如笑處，野水自橫舟。|选本：千家诗"));
    // The title alone found 太宗皇帝's 帝京篇, with no clause in common: refused.
    QVERIFY(
        !single(QStringLiteral("SELECT memo FROM poem WHERE dynastyno = 'C' AND poetno = '0001' "
                               "AND poemno = '0000'"))
             .contains(QStringLiteral("千家诗")));
    // 靜夜思 is tagged, and its text, the same but for punctuation, is not kept again.
    QVERIFY(single(QStringLiteral("SELECT memo FROM poem WHERE id = 8"))
                .contains(QStringLiteral("选本：千家诗")));
    // The one row is the 相思 of 唐诗三百首, which differs from the corpus text. The three poems of 千家诗
    // add none.
    QCOMPARE(db.count(QStringLiteral("anthology_text")), 1);
    // The same package, the same keys.
    const QString all = dump(QStringLiteral("tsc"));
    // The second run starts from a database that already holds the added poems, and must still
    // give them the same codes and ids as the first run gave.
    Importer again;
    QCOMPARE(again.run(folder), 0);
    QCOMPARE(dump(QStringLiteral("tsc")), all);
    // The fixture as the other tests have it.
    Importer back;
    QCOMPARE(back.run(fixture()), 0);
}

void TestImport::repeatsLinked()
{
    // The fixture has one text twice, too short to count: 張先's 句 of 全宋诗 and his 天仙子
    // of 宋词, 云破月来花弄影 (7 characters).
    QCOMPARE(first.repeatGroups, 0);
    QCOMPARE(db.count(QStringLiteral("repeat_poem")), 0);
    // 唐诗补录 with 王維's 相思 again under 佚名 in simplified script and other punctuation,
    // and 佚名's own poem again under his own title: only the first is 重出.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("poetry"));
    QVERIFY(copyFixture(folder));
    const QString addendum = folder + QStringLiteral("/dist/quantangshi/唐诗补录.json");
    QFile file(addendum);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonArray records = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    const auto record = [](const char *title, const QStringList &paragraphs) {
        return QJsonObject{{QStringLiteral("author"), QStringLiteral("佚名")},
                           {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("paragraphs"), QJsonArray::fromStringList(paragraphs)}};
    };
    // Twenty characters of text, the same as 王維's poem once script and punctuation are set aside.
    // Poet and title both differ from his, so the two count as one text carried twice.
    records.append(record(
        "红豆",
        {QStringLiteral("红豆生南国，春来发几枝！"), QStringLiteral("愿君多采撷，此物最相思！")}));
    // This repeats the text of 佚名's 无题. The title is blank, and a blank title is stored as 无题, so
    // poet and title are the same as before and the pair is not counted as a repeat.
    records.append(record("", {QStringLiteral("住在绿池边，朝朝学采莲")}));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(records).toJson());
    file.close();
    QVERIFY(relist(folder));
    Importer importer;
    QCOMPARE(importer.run(folder), 0);
    // Just 相思 and 红豆 form a group. The import now has 21 poems: 红豆 takes id 10, the second 无题
    // follows as 11, and the poems of the later dynasties move up by two.
    QCOMPARE(importer.summary().repeatGroups, 1);
    QCOMPARE(importer.summary().repeatPoems, 2);
    QVERIFY(importer.summaryText().contains(
        QStringLiteral("1 texts carried more than once under another title or poet (重出), "
                       "2 poems in all.")));
    // 相思 is id 7; the new poems come last of 佚名's, after his 无题 (id 9).
    QCOMPARE(dump(QStringLiteral("(SELECT r.id, r.dynastyno, r.poetno, r.poemno, r.grp, r.entry, "
                                 "r.corpus, r.others, t.caption FROM repeat_poem r "
                                 "JOIN tsc t USING (id) ORDER BY r.id) r")),
             QStringLiteral("10|C|0004|0001|7|1|唐诗补录|1|红豆\n"
                            "7|C|0002|0000|7|0|全唐诗|1|相思"));
    // Search keeps both rows, each with its count.
    PoemSearch search(db.connection());
    QVERIFY(search.start(PoemSearch::wordsOf(QStringLiteral("此物最相思"))));
    QList<int> ids;
    for (const PoemSearch::Hit &h : search.next(10))
        ids << h.id;
    // The test is about which poems are found, so the ids are sorted and the order of the hits
    // does not matter.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int>{7, 10}));
    const QList<PoemSearch::Row> rows = search.rows(ids);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).repeats, 1);
    QCOMPARE(rows.at(1).repeats, 1);
    // 靜夜思 comes before the added poems and keeps its id 8. It has no second copy, so its count
    // must be 0.
    QCOMPARE(search.rows({8}).value(0).repeats, 0);
    // The fixture as the other tests have it: no repeats.
    Importer back;
    QCOMPARE(back.run(fixture()), 0);
    QCOMPARE(db.count(QStringLiteral("repeat_poem")), 0);
}

void TestImport::determinism()
{
    // The tables are taken as they stand before the second import, which is run on the same
    // package. They must come out identical, so that ids and codes kept elsewhere go on pointing
    // to the same poems.
    const QString tsc = dump(QStringLiteral("tsc")), poem = dump(QStringLiteral("poem")),
                  poet = dump(QStringLiteral("poet")),
                  cataloguePoet = dump(QStringLiteral("catalogue_poet"));
    const QString version = dump(QStringLiteral("catalogue_info"));
    Importer again;
    QCOMPARE(again.run(fixture()), 0);
    QCOMPARE(dump(QStringLiteral("tsc")), tsc);
    QCOMPARE(dump(QStringLiteral("poem")), poem);
    QCOMPARE(dump(QStringLiteral("poet")), poet);
    QCOMPARE(dump(QStringLiteral("catalogue_poet")), cataloguePoet);
    // The stamp is the exception: it has to differ even for identical content, which lets a reader
    // of the database notice that the collection was imported anew.
    QVERIFY(dump(QStringLiteral("catalogue_info")) != version);
}

void TestImport::swapWhileReading()
{
    // The old collection lacks a poem, so old and new can be told apart.
    db.exec(QStringLiteral("DELETE FROM tsc WHERE id = 19"));
    db.exec(QStringLiteral("DELETE FROM poem WHERE id = 19"));
    // History and bookmark belong to the reader, not to the collection. One row in each is enough
    // to show below that the swap leaves them alone.
    db.exec(QStringLiteral("INSERT INTO history (dynastyno, poetno, poemno, history) "
                           "VALUES ('C', '0003', '0000', '2024-01-02 03:04:05')"));
    db.exec(QStringLiteral(
        "INSERT INTO bookmark (dynastyno, poetno, poemno) VALUES ('C', '0003', '0000')"));
    const QString history = dump(QStringLiteral("history")),
                  bookmark = dump(QStringLiteral("bookmark"));

    // The flag is the one variable that both threads use at the same time, and it is atomic. The
    // thread alone writes seen and readerError, and the test reads them after join(), so they need
    // no lock.
    std::atomic<bool> stop{false};
    QStringList seen;
    QString readerError;
    // The connection is cloned inside the thread because a Qt database connection may be used only
    // by the thread that created it. Errors are stored in readerError instead of being checked
    // here, since a failed QVERIFY would just leave the lambda and not the test.
    std::thread reader([&] {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(db.connection(), QStringLiteral("reader"));
        if (!c.open()) {
            readerError = c.lastError().text();
            return;
        }
        {
            // The query lives in a block of its own, so it is destroyed before the connection is
            // closed and later removed by name.
            QSqlQuery q(c);
            while (!stop) {
                // One statement: it sees one set of tables, whatever the RENAME does.
                if (!q.exec(QStringLiteral(
                        "SELECT (SELECT COUNT(*) FROM tsc), (SELECT COUNT(*) FROM poem), "
                        "(SELECT MAX(id) FROM poem), (SELECT MAX(id) FROM tsc)"))
                    || !q.next()) {
                    readerError = q.lastError().text();
                    break;
                }
                // Two counts and two highest ids in one text. The old state reads "18 18 18 18"
                // and the new one "19 19 19 19". Had tsc been replaced before poem, a mixture such
                // as "19 18 18 19" would appear.
                const QString s = QStringLiteral("%1 %2 %3 %4")
                                      .arg(q.value(0).toInt())
                                      .arg(q.value(1).toInt())
                                      .arg(q.value(2).toInt())
                                      .arg(q.value(3).toInt());
                // Records just the changes of state, so the list stays short however many times
                // the loop runs during the import.
                if (seen.isEmpty() || seen.last() != s)
                    seen << s;
            }
        }
        c.close();
    });
    QString output;
    // The exit status is kept and compared after join(). A QCOMPARE failing here would return
    // while the thread is still joinable, and destroying such a std::thread ends the whole
    // program.
    const int status = runBinary(fixture(), &output);
    stop = true;
    reader.join();
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    QCOMPARE(status, 0);
    QVERIFY2(readerError.isEmpty(), qPrintable(readerError));
    // Seeing just one of the two states is also accepted: how many times the reader gets to run
    // before and after the swap depends on timing.
    const QStringList allowed{QStringLiteral("18 18 18 18"), QStringLiteral("19 19 19 19")};
    for (const QString &s : std::as_const(seen))
        QVERIFY2(allowed.contains(s), qPrintable(seen.join(QLatin1String(", "))));
    QCOMPARE(db.count(QStringLiteral("poem")), 19);
    QCOMPARE(dump(QStringLiteral("history")), history);
    QCOMPARE(dump(QStringLiteral("bookmark")), bookmark);
    QVERIFY(output.contains(QStringLiteral("Imported 19 poems")));
}

void TestImport::badPackage_data()
{
    // A file of the package given new content; a null content removes it.
    QTest::addColumn<QString>("damage");
    // The path is relative to the package folder and so begins with dist/, whereas the messages
    // name the file relative to dist.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << "missing" << QString() << QString() << "no such folder";
    QTest::newRow("not the package")
        << "empty" << QString() << QString() << "is not the chinese-poetry package";
    // A comma is missing after "y". The quote found in its place is the 33rd byte, with 32 bytes
    // before it, line feed and spaces included. A change to the text before that point changes the
    // number in the message.
    QTest::newRow("malformed json")
        << "file"
        << "dist/quantangshi/poet.song.0.json"
        << "[\n {\"author\": \"x\", \"title\": \"y\" \"paragraphs\": []}\n]\n"
        << "quantangshi/poet.song.0.json: malformed JSON at byte 33";
    // Each of these would shift every later code, or drop texts, without a word.
    QTest::newRow("a record fewer")
        << "file"
        << "dist/shijing/shijing.json" << firstRecordRemoved
        << "shijing/shijing.json: not the file of chinese-poetry 2.0.1 (";
    QTest::newRow("a character changed")
        << "file"
        << "dist/quantangshi/poet.tang.0.json" << byteChanged
        << "quantangshi/poet.tang.0.json: not the file of chinese-poetry 2.0.1 (SHA-256 ";
    QTest::newRow("file missing") << "file"
                                  << "dist/quantangshi/poet.tang.200.json" << QString()
                                  << "quantangshi/poet.tang.200.json: missing from the package";
    // This file and the ones in the rows below are valid JSON without usable records. Their bytes
    // also differ from the listed sums, but the message must tell what is wrong with the content,
    // which helps more than a mismatched sum.
    QTest::newRow("empty list") << "file"
                                << "dist/caocaoshiji/caocao.json"
                                << "[]"
                                << "caocaoshiji/caocao.json: holds no poems";
    QTest::newRow("records of another shape") << "file"
                                              << "dist/chuci/chuci.json"
                                              << "[{\"name\": \"x\"}]"
                                              << "chuci/chuci.json: holds no poems";
    QTest::newRow("poems not a list") << "file"
                                      << "dist/shijing/shijing.json"
                                      << "{\"title\": \"关雎\"}"
                                      << "shijing/shijing.json: not a list of poems";
    QTest::newRow("biographies an empty object")
        << "file"
        << "dist/quantangshi/authors.song.json"
        << "{}"
        << "quantangshi/authors.song.json: not a list of biographies";
    QTest::newRow("biographies empty") << "file"
                                       << "dist/songci/author.song.json"
                                       << "[]"
                                       << "songci/author.song.json: holds no biographies";
    QTest::newRow("tonal patterns empty")
        << "file"
        << "dist/strains/json/poet.tang.0.json"
        << "[]"
        << "strains/json/poet.tang.0.json: holds no tonal patterns";
    QTest::newRow("anthology empty") << "file"
                                     << "dist/quantangshi/唐诗三百首.json"
                                     << "[]"
                                     << "quantangshi/唐诗三百首.json: holds no poems";
    QTest::newRow("another version")
        << "file"
        << "package.json"
        << "{\"name\": \"chinese-poetry\", \"version\": \"2.1.0\"}"
        << "holds chinese-poetry 2.1.0; this importer reads chinese-poetry 2.0.1";
}

void TestImport::badPackage()
{
    QFETCH(QString, damage);
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // For the damage "missing" nothing more happens: the path lies in an existing temporary
    // folder, but the folder itself is not created. "empty" creates just dist/, without a package
    // in it.
    QString folder = dir.filePath(QStringLiteral("package"));
    if (damage == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/dist")));
    } else if (damage == QLatin1String("file")) {
        QVERIFY(copyFixture(folder));
        QFile f(folder + QLatin1Char('/') + file);
        // Guards against a wrong path in a data row: opening for writing would create such a file,
        // and the package itself would remain undamaged.
        QVERIFY(f.exists());
        if (content.isNull()) {
            QVERIFY(f.remove());
        } else {
            // The bytes are read before the file is opened with Truncate, which empties it. f then
            // goes out of scope before refused() is called, so the new content is on disk when the
            // import reads it.
            const QByteArray bytes = damaged(TestFiles::read(f.fileName()), content);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
    }
    refused(folder, message);
}

void TestImport::unlistedFileNotRead()
{
    // A file that the package's version does not have is not read: the codes stay.
    const QString keys =
        dump(QStringLiteral("(SELECT id, dynastyno, poetno, poemno, poet, caption FROM tsc) k"));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("package"));
    QVERIFY(copyFixture(folder));
    // By its number the file would come between poet.tang.0 and poet.tang.200. If it were read,
    // 无名氏 would take the code C/0002 and id 7, and 王維 and the poets after him in the dynasty would
    // move on by one. The import must succeed with the codes unchanged.
    QFile f(folder + QStringLiteral("/dist/quantangshi/poet.tang.100.json"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[{\"author\": \"无名氏\", \"title\": \"多出的一首\", \"paragraphs\": [\"一句。\"]}]");
    f.close();
    QCOMPARE(runBinary(folder), 0);
    QCOMPARE(
        dump(QStringLiteral("(SELECT id, dynastyno, poetno, poemno, poet, caption FROM tsc) k")),
        keys);
}

void TestImport::codeOverflow()
{
    // One collection of 10,000 poems, each by a poet of its own, named poet0 to poet9999. The
    // codes depend on authors and their order, so title and text can be the same throughout.
    Collection c;
    c.name = QStringLiteral("many");
    c.dynastyno = QStringLiteral("C");
    c.dynasty = QStringLiteral("唐");
    c.group = QStringLiteral("C");
    for (int i = 0; i < 10000; ++i) {
        SourcePoem p;
        p.author = QStringLiteral("poet%1").arg(i);
        p.title = QStringLiteral("t");
        p.content = QStringLiteral("c");
        c.poems << p;
    }
    ChineseConverter converter;
    // Where only the four-digit codes are left, the 10,000th poet is out of room.
    CodeAssigner narrow(10000);
    ImportData data;
    QVERIFY(!narrow.assign({c}, converter, {}, {}, data));
    QVERIFY2(narrow.error().contains(QStringLiteral("more than 9999 poets")),
             qPrintable(narrow.error()));
    // The wider codes go on after 9999, and every code before them stays.
    CodeAssigner assigner;
    QVERIFY2(assigner.assign({c}, converter, {}, {}, data), qPrintable(assigner.error()));
    // Index 9998 is the 9,999th poet and has the last four-digit code. The next one, at index
    // 9999, continues with A00000.
    QCOMPARE(data.poems.at(9998).poetno, QStringLiteral("9999"));
    QCOMPARE(data.poems.last().poetno, QStringLiteral("A00000"));
    // With one poet fewer the narrow assigner has just enough room, and its earlier refusal does
    // not keep it from being used again.
    c.poems.removeLast();
    QVERIFY(narrow.assign({c}, converter, {}, {}, data));
    QCOMPARE(data.poems.last().poetno, QStringLiteral("9999"));
    // A poet's poems likewise: the 10,001st poem is A00000, and past the room it refuses.
    Collection one = c;
    for (SourcePoem &p : one.poems)
        p.author = QStringLiteral("poet");
    for (int i = 0; i < 2; ++i)
        one.poems << one.poems.first();
    QVERIFY(!narrow.assign({one}, converter, {}, {}, data));
    QVERIFY2(narrow.error().contains(QStringLiteral("more than 10000 poems")),
             qPrintable(narrow.error()));
    QVERIFY2(assigner.assign({one}, converter, {}, {}, data), qPrintable(assigner.error()));
    // data has been filled by earlier calls, so a size of exactly 10,001 also shows that assign()
    // replaces what was there instead of adding to it.
    QCOMPARE(data.poems.size(), 10001);
    QCOMPARE(data.poems.at(9999).poemno, QStringLiteral("9999"));
    QCOMPARE(data.poems.last().poemno, QStringLiteral("A00000"));
}

void TestImport::longTitle()
{
    const QString keys = dump(QStringLiteral("(SELECT id, dynastyno, poetno, poemno FROM tsc) k"));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("package"));
    QVERIFY(copyFixture(folder));
    // 相思 gets a title of 1 MB, far over the caption's 1,000 characters; the cut falls
    // where a character of two UTF-16 units would be split by a count of units.
    QString title = QStringLiteral("相");
    for (int i = 0; i < 262143; ++i)
        title += QStringLiteral("𠀀");
    QFile file(folder + QStringLiteral("/dist/quantangshi/poet.tang.200.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonArray poems = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    QJsonObject poem = poems.at(0).toObject();
    poem.insert(QStringLiteral("title"), title);
    poems.replace(0, poem);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(poems).toJson());
    file.close();
    QVERIFY(file.size() > 1000000);
    QVERIFY(relist(folder));

    QString output;
    QCOMPARE(runBinary(folder, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("Texts cut to fit their columns: 1 tsc.caption.")),
             qPrintable(output));
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT caption, CHAR_LENGTH(caption) FROM tsc "
                               "WHERE dynastyno = 'C' AND poetno = '0002' AND poemno = '0000'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toInt(), 1000);
    // A thousand characters are 相 and 999 of the others, which makes 1 + 999 × 2 = 1,999 UTF-16
    // units for left(). CHAR_LENGTH above counts characters and gives 1000.
    QCOMPARE(q.value(0).toString(), title.left(1 + 999 * 2));
    // The record stayed: every key and id is the one it had.
    QCOMPARE(dump(QStringLiteral("(SELECT id, dynastyno, poetno, poemno FROM tsc) k")), keys);
    QCOMPARE(runBinary(fixture()), 0);
}

void TestImport::oneImportAtATime()
{
    // One import has loaded its new tables and not yet swapped them in ...
    const ImportData data = smallData();
    {
        // The block sets the lifetime of this loader: its connection, and with it the import lock,
        // must be gone before the test takes the lock itself further down.
        TableLoader earlier(QStringLiteral("first_import"));
        QVERIFY2(earlier.open(DbSettings::load()), qPrintable(earlier.error()));
        QVERIFY2(earlier.prepare() && earlier.load(data), qPrintable(earlier.error()));
        // Taken after the first import has loaded its tables, so the comparison below measures
        // what the second import did and not the loading.
        const QString before = readingTables();
        // ... when a second one starts: it stops at once and touches nothing.
        QString output;
        QCOMPARE(runBinary(fixture(), &output), 1);
        QVERIFY2(
            output.contains(
                QStringLiteral("another import into the database %1 is running").arg(db.name())),
            qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("The database is unchanged.")), qPrintable(output));
        QCOMPARE(readingTables(), before);
        // The same refusal without the command: it comes from open() itself, before the second
        // loader could prepare tables and disturb those of the first.
        TableLoader second(QStringLiteral("second_import"));
        QVERIFY(!second.open(DbSettings::load()));
        QVERIFY2(second.error().contains(QStringLiteral("another import")),
                 qPrintable(second.error()));
        // The first one swaps in what it loaded.
        QVERIFY2(earlier.swap(), qPrintable(earlier.error()));
    }
    // The counts are those of smallData(). The two rows of poet are 李白's biography and the
    // template, and catalogue_poem_list has one row for each of the two poets with poems.
    QCOMPARE(db.count(QStringLiteral("tsc")), 3);
    QCOMPARE(db.count(QStringLiteral("poem")), 3);
    QCOMPARE(db.count(QStringLiteral("poet")), 2);
    QCOMPARE(db.count(QStringLiteral("catalogue_poem_list")), 2);

    // The lock is the server's and goes with the connection that holds it, here the
    // test's own: while it is held no import runs.
    const QString lock = TableLoader::lockName(db.name());
    // The timeout of 0 makes GET_LOCK answer at once, with 1 if the lock was free. The check
    // therefore also proves that the first loader gave its lock up at the end of the block.
    QSqlQuery held = db.exec(QStringLiteral("SELECT GET_LOCK(?, 0)"), {lock});
    QVERIFY(held.next() && held.value(0).toInt() == 1);
    const QString before = readingTables();
    QString output;
    QCOMPARE(runBinary(fixture(), &output), 1);
    QVERIFY2(output.contains(QStringLiteral("another import")), qPrintable(output));
    QCOMPARE(readingTables(), before);
    // A named lock can be released only by the connection that holds it, so this goes through the
    // same db as GET_LOCK. Without it the next import would be refused.
    db.exec(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lock});
    QCOMPARE(runBinary(fixture(), &output), 0);
    QCOMPARE(db.count(QStringLiteral("tsc")), 19);
}

void TestImport::sampleOverImport()
{
    QVERIFY(db.count(QStringLiteral("catalogue_info")) == 1);
    // The sample is run statement by statement over a database with a full import in it. The list
    // must not be empty, or the loop would do nothing and the imported tables would be examined
    // instead.
    const QStringList sample = SqlFile::statements(QStringLiteral(LUMO_SAMPLE_SQL));
    QVERIFY(!sample.isEmpty());
    for (const QString &statement : sample)
        QVERIFY2(!db.exec(statement).lastError().isValid(), qPrintable(statement));
    // Only the tables of the schema are left, so the reader lists the sample, not the
    // import's summaries of a collection that is gone; the anthologies' texts and the
    // repeats (重出) go with it.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT GROUP_CONCAT(table_name ORDER BY table_name) "
                               "FROM information_schema.tables WHERE table_schema = DATABASE()"));
    // Listing the table names shows what is gone as well as what is there: catalogue and search
    // tables left behind would appear in the text and make it differ.
    QVERIFY(q.next());
    QCOMPARE(
        q.value(0).toString(),
        QStringLiteral("anthology_text,bookmark,draft,history,note,poem,poet,repeat_poem,tsc"));
    QCOMPARE(db.count(QStringLiteral("anthology_text")), 0);
    QCOMPARE(db.count(QStringLiteral("repeat_poem")), 0);
    QCOMPARE(db.count(QStringLiteral("tsc")), 5);
    QCOMPARE(db.count(QStringLiteral("poem")), 5);
    // An import afterwards brings the whole collection and its summaries back.
    QCOMPARE(runBinary(fixture()), 0);
    QCOMPARE(db.count(QStringLiteral("tsc")), 19);
    QCOMPARE(db.count(QStringLiteral("catalogue_info")), 1);
}

void TestImport::changedBeforeSwap_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // The expected numbers are the rows that smallData() makes the loader write: 3 poems, 2 rows
    // for poet and one stamp.
    QTest::newRow("tsc_new emptied") << "DELETE FROM tsc_new"
                                     << "tsc_new holds 0 rows instead of 3";
    QTest::newRow("poet_new emptied") << "DELETE FROM poet_new"
                                      << "poet_new holds 0 rows instead of 2";
    QTest::newRow("stamp emptied") << "DELETE FROM catalogue_info_new"
                                   << "catalogue_info_new holds 0 rows instead of 1";
    // Here the message is the server's own. It puts the database name before the table name inside
    // the quotes, so the row gives just the part that does not depend on that name.
    QTest::newRow("poem_new dropped") << "DROP TABLE poem_new"
                                      << "poem_new' doesn't exist";
}

void TestImport::changedBeforeSwap()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const QString before = readingTables();
    TableLoader loader(QStringLiteral("changed_import"));
    QVERIFY2(loader.open(DbSettings::load()), qPrintable(loader.error()));
    QVERIFY2(loader.prepare() && loader.load(smallData()), qPrintable(loader.error()));
    // Someone else's hand on the new tables between load and swap.
    db.exec(change);
    // swap() has to notice the change itself and refuse before the live tables are touched.
    // swapped() then tells the caller that the old collection is still the one in use.
    QVERIFY(!loader.swap());
    QVERIFY2(loader.error().contains(message), qPrintable(loader.error()));
    QVERIFY(!loader.swapped());
    // Removes the tables prepared for the failed import. The live tables are compared after it, so
    // a discard() that went too far would be caught too.
    loader.discard();
    QCOMPARE(readingTables(), before);
}

void TestImport::searchChangedBeforeSwap()
{
    const QString before = readingTables();
    TableLoader loader(QStringLiteral("changed_search"));
    QVERIFY2(loader.open(DbSettings::load()), qPrintable(loader.error()));
    const ImportData data = smallData();
    QList<SearchIndexBuilder::Poem> poems;
    // The index is built from the same three poems with the same ids, as it must agree with the
    // catalogue that is loaded beside it.
    for (const ImportData::Poem &p : data.poems)
        poems.append({p.id, p.caption, p.poet, p.content, {}});
    SearchIndexBuilder search(QStringLiteral("changed_search"));
    // Both sets of new tables are prepared first, then the collection is loaded, then the index
    // with loader.version(). That order gives both the same stamp, which searchIndex() requires of
    // search_info and catalogue_info.
    QVERIFY2(loader.prepare() && search.prepare() && loader.load(data), qPrintable(loader.error()));
    QVERIFY2(search.load(poems, loader.version()), qPrintable(search.error()));
    // The check must pass on the untouched tables first, so that the refusal after the DELETE can
    // be put down to the DELETE.
    QVERIFY2(search.check(), qPrintable(search.error()));
    // The part of the last poem, emptied: the import stops with the index and the
    // collection as they were.
    db.exec(QStringLiteral("DELETE FROM %1")
                .arg(SearchIndex::partTable(SearchIndex::partCount, search.set())));
    QVERIFY(!search.check());
    QVERIFY2(search.error().contains(QStringLiteral("holds 0 rows instead of 1")),
             qPrintable(search.error()));
    loader.discard();
    search.discard();
    QCOMPARE(readingTables(), before);
    // The backslash makes the underscore literal. In LIKE a bare _ stands for any one character,
    // so the pattern would also match names that merely end in "new" after some other character.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                       "DATABASE() AND table_name LIKE '%\\_new'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TestImport::rebuildCommand()
{
    // Without the index (tables filled by other means), the command makes it.
    const QString before = readingTables();
    // The table names are collected once, before the first DROP, so it does not matter that the
    // index they are looked up from disappears during the loop.
    for (const QString &t : SearchIndex::liveTables(db.connection()))
        db.exec(QStringLiteral("DROP TABLE %1").arg(t));
    QProcess p;
    // Standard output and error come back as one stream, so the message is found whichever of the
    // two the command writes it to. The wait below is up to ten minutes, in milliseconds.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(LUMO_IMPORT_BINARY), {QStringLiteral("--rebuild-search")});
    QVERIFY(p.waitForFinished(600000));
    const QString output = QString::fromUtf8(p.readAll());
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(output.contains(QStringLiteral("Search index of 19 poems built")), qPrintable(output));
    // The same index as the import's, for the same catalogue stamp.
    QCOMPARE(readingTables(), before);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"

void TestImport::realCollectionKeys()
{
    // The real package is needed for this test, and without it the test is skipped and not failed.
    // It is the last slot declared and leaves the real collection in the database, so a slot added
    // after it could not count on the fixture's 19 poems.
    const QString folder = qEnvironmentVariable("LUMO_POETRY_PACKAGE");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        QSKIP("LUMO_POETRY_PACKAGE does not name the chinese-poetry package");
    Importer importer;
    QCOMPARE(importer.run(folder), 0);
    // Every key of the real collection, with its id and its poet's name, as it was given
    // before the codes could go past four digits: a bookmark keeps its poem.
    QFile list(QStringLiteral(LUMO_FIXTURES "/keys/chinese-poetry-2.0.1.tsv"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList expected;
    while (!list.atEnd()) {
        // chopped(1) removes the line feed. The last line of the list needs one too, or it would
        // lose the last character of a name.
        const QString line = QString::fromUtf8(list.readLine()).chopped(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // One name holds tabs of its own (光\t威\t裒): the name is the rest of the line.
        QStringList f = line.split(QLatin1Char('\t'));
        QVERIFY(f.size() >= 4);
        // The columns are dynasty code, poet code, number of poems and name. Joining from the
        // fourth onwards restores a name that split() had cut at its own tabs.
        f[3] = f.mid(3).join(QLatin1Char('\t'));
        // One line of the list stands for all poems of a poet. A count of 3 gives the codes 0000,
        // 0001 and 0002, and the id is the number of entries so far plus one, so the ids run on
        // from poet to poet in the order of the lines.
        for (int i = 0; i < f.at(2).toInt(); ++i)
            expected << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(expected.size() + 1)
                            .arg(f.at(0), f.at(1),
                                 QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), f.at(3));
    }
    QCOMPARE(expected.size(), 345157);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT id, dynastyno, poetno, poemno, poet FROM tsc ORDER BY id"));
    int n = 0;
    while (q.next()) {
        const QString key =
            QStringLiteral("%1 %2 %3 %4 %5")
                .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString());
        // The plain comparison spares a QCOMPARE for each of the 345,157 rows; it is called just
        // to report a difference and leave the test. value(n) gives an empty text past the end of
        // the list, so a surplus row fails here instead of reading out of range.
        if (key != expected.value(n))
            QCOMPARE(key, expected.value(n));
        ++n;
    }
    // Catches a table that ends early: the rows present would all have matched, and the missing
    // ones would not have been compared.
    QCOMPARE(n, 345157);
}
