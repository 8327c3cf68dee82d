// The reader's own collections without a server: the folder's checks, collections.conf,
// the codes given after the package's and kept across imports, and the catalogue's runs
// of ids when a dynasty has poems of the package and of a collection.

#include "concordance/PoetRanges.h"
#include "db/CollectionFacts.h"
#include "import/CatalogueCode.h"
#include "import/CollectionCodes.h"
#include "import/CollectionFolder.h"
#include "setup/CollectionsConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the file or replaces its old contents with `bytes`. QVERIFY returns from the function it
// stands in, so a failed open is recorded as a failure here while the calling test goes on.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The package's rows as CodeAssigner leaves them: one poem for each dynasty code given.
ImportData package(const QStringList &dynasties)
{
    // Each entry is a one-letter code followed by the dynasty's name: "C唐" gives dynastyno "C" and
    // dynasty "唐". The poet and the poem are the same in each row, so rows differ in id and
    // dynasty.
    ImportData data;
    for (const QString &d : dynasties) {
        ImportData::Poem p;
        // The size before the append plus one, so ids run from 1 without a gap and the package's
        // last id equals the number of entries given.
        p.id = int(data.poems.size()) + 1;
        p.dynastyno = d.left(1);
        p.dynasty = d.mid(1);
        p.poetno = QStringLiteral("0001");
        p.poet = QStringLiteral("李白");
        p.poemno = QStringLiteral("0000");
        p.caption = QStringLiteral("静夜思");
        data.poems << p;
    }
    // One poem for each dynasty and one poet for each poem, so both counts are the same here.
    data.poetCount = int(data.poems.size());
    return data;
}

// A collection built in memory, without a folder to read. Each record lists file, author, title
// and first line in that order, and the first line serves as the whole content too.
CollectionFolder collection(const QString &name, const QString &dynasty,
                            const QList<QStringList> &records)
{
    CollectionFolder c;
    c.name = name;
    c.dynasty = dynasty;
    c.source = QStringLiteral("某某编");
    for (const QStringList &r : records) {
        CollectionFolder::Poem p;
        // value() gives an empty string where a record is shorter than four entries, while at()
        // would assert.
        p.file = r.value(0);
        p.poem.author = r.value(1);
        p.poem.title = r.value(2);
        p.poem.firstLine = r.value(3);
        p.poem.content = r.value(3);
        c.poems << p;
    }
    return c;
}

// The collection rows of `data` as "id key poet title", one a line.
QString rows(const ImportData &data, int after)
{
    // `after` is the package's last id, so the text holds what assign() added. With a package of
    // three, rows(data, 3) starts at id 4, as in "4 C/0002/0000 唐李白 静夜思".
    QStringList lines;
    for (const ImportData::Poem &p : data.poems)
        if (p.id > after)
            lines << QStringLiteral("%1 %2/%3/%4 %5%6 %7")
                         .arg(p.id)
                         .arg(p.dynastyno, p.poetno, p.poemno, p.dynasty, p.poet, p.caption);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds a slot from the one of the same
// name ending in _data. The tests build their ImportData in memory; folder(), badFolder() and
// config() work on temporary folders.
class TestCollectionCodes : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void afterThePackage();
    void keptAcrossImports();
    void newDynastySkipsTemplate();
    void packageTookTheCode();
    void sameNameRefused();
    void folder();
    void badFolder_data();
    void badFolder();
    void config();
    void dynastyOfSeveralRuns();
};

// The rows sit on both sides of each change of form. Four digits cover 0 to 9999, then each letter
// covers 100000 numbers: B starts at 10000 + 100000 = 110000, and 26 letters end before 10000 +
// 2600000 = 2610000.
void TestCollectionCodes::codes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("code");
    QTest::newRow("first poem") << 0 << "0000";
    QTest::newRow("last of four digits") << 9999 << "9999";
    QTest::newRow("first wide") << 10000 << "A00000";
    QTest::newRow("last of A") << 109999 << "A99999";
    QTest::newRow("first of B") << 110000 << "B00000";
    QTest::newRow("last of all") << 2609999 << "Z99999";
    QTest::newRow("out of room") << 2610000 << "";
}

void TestCollectionCodes::codes()
{
    QFETCH(int, number);
    QFETCH(QString, code);
    QCOMPARE(CatalogueCode::of(number), code);
    // The way back is checked where a code exists; the empty code marks a number out of range and
    // has no number to return to.
    if (!code.isEmpty())
        QCOMPARE(CatalogueCode::numberOf(code), number);
}

void TestCollectionCodes::afterThePackage()
{
    ImportData data =
        package({QStringLiteral("A先秦"), QStringLiteral("C唐"), QStringLiteral("G清")});
    // The copy is taken before assign(), which adds rows to `data` itself; the loop below compares
    // the package's part with it.
    const ImportData before = data;
    const QList<CollectionFolder> collections{
        collection(QStringLiteral("明诗"), QStringLiteral("明"),
                   {{"a.json", "高启", "春日", "春日"},
                    {"a.json", "唐寅", "桃花庵", "桃花坞里"},
                    {"b.json", "高启", "梅花", "琼姿"}}),
        collection(QStringLiteral("唐诗拾遗"), QStringLiteral("唐"),
                   {{"t.json", "李白", "静夜思", "床前"}})};
    // 明 is not in the package, so it takes the letter after the package's last one, G: H. 唐 is
    // there and keeps C, with the new poet numbered 0002 after the package's 0001.
    CollectionCodes codes;
    QVERIFY2(codes.assign(collections, {}, data), qPrintable(codes.error()));
    // The package's rows as they were; the collections' after them, in code order: 李白 of
    // the collection is a poet of its own, after the package's last poet of 唐.
    for (int i = 0; i < before.poems.size(); ++i) {
        QCOMPARE(data.poems.at(i).id, before.poems.at(i).id);
        QCOMPARE(data.poems.at(i).poetno, before.poems.at(i).poetno);
    }
    // Ids follow the codes, not the order of the collections: 唐诗拾遗 is given second but its C row
    // comes before the H rows. 高启 has poems in two files and is still one poet, with poems 0000
    // and 0001.
    QCOMPARE(rows(data, 3),
             QStringLiteral("4 C/0002/0000 唐李白 静夜思\n"
                            "5 H/0001/0000 明高启 春日\n"
                            "6 H/0001/0001 明高启 梅花\n"
                            "7 H/0002/0000 明唐寅 桃花庵"));
    // Three poets of the package, and 李白, 高启 and 唐寅 of the collections; 高启's two poems count him
    // once.
    QCOMPARE(data.poetCount, 3 + 3);
    QCOMPARE(codes.poems(), 4);
    QCOMPARE(codes.record().size(), 4);
    // The source opens the notes.
    QCOMPARE(data.poems.at(3).memo, QStringLiteral("来源：唐诗拾遗（某某编）"));
}

void TestCollectionCodes::keptAcrossImports()
{
    const QList<QStringList> first{{"a.json", "高启", "春日", "春日"},
                                   {"a.json", "高启", "梅花", "琼姿"},
                                   {"a.json", "唐寅", "桃花庵", "桃花坞里"}};
    ImportData data = package({QStringLiteral("C唐")});
    CollectionCodes codes;
    QVERIFY(
        codes.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"), first)}, {}, data));
    // What an import leaves for the next one. The later assign() calls get this list, or the one
    // of the run before them, as their second argument.
    const QList<CollectionCodes::Kept> kept = codes.record();

    // The same records: the same codes and ids.
    ImportData same = package({QStringLiteral("C唐")});
    CollectionCodes again;
    QVERIFY(again.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"), first)}, kept,
                         same));
    QCOMPARE(rows(same, 1), rows(data, 1));

    // 春日 removed, 秋夜 added before 梅花: 梅花 keeps its code, 秋夜 does not get 春日's.
    const QList<QStringList> changed{{"a.json", "高启", "秋夜", "秋夜"},
                                     {"a.json", "高启", "梅花", "琼姿"},
                                     {"a.json", "唐寅", "桃花庵", "桃花坞里"}};
    ImportData next = package({QStringLiteral("C唐")});
    CollectionCodes third;
    QVERIFY(third.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"), changed)}, kept,
                         next));
    // 梅花 held 0001 and keeps it, and 秋夜 takes 0002 because 0000 still belongs to 春日 in the record.
    // Ids are given anew in code order, so 梅花 moves from id 3 to id 2 although its code stays.
    QCOMPARE(rows(next, 1),
             QStringLiteral("2 D/0001/0001 明高启 梅花\n"
                            "3 D/0001/0002 明高启 秋夜\n"
                            "4 D/0002/0000 明唐寅 桃花庵"));
    // The three poems now in the collection and 春日, whose entry stays so that its code is not
    // given to another poem.
    QCOMPARE(third.record().size(), 4);
    int gone = 0;
    for (const CollectionCodes::Kept &k : third.record())
        if (!k.present) {
            ++gone;
            QCOMPARE(k.poemno, QStringLiteral("0000"));
        }
    // The check inside the loop would also pass if no entry were marked as gone; this count makes
    // sure that 春日 is there and is the single one.
    QCOMPARE(gone, 1);

    // Without the collection: no rows, and the record keeps every code, none present.
    ImportData none = package({QStringLiteral("C唐")});
    CollectionCodes fourth;
    // The record of the third run goes in, not `kept`, so that 秋夜's code is in it as well.
    QVERIFY(fourth.assign({}, third.record(), none));
    QCOMPARE(none.poems.size(), 1);
    QCOMPARE(fourth.record().size(), 4);
    // Back again: the codes of the record.
    ImportData back = package({QStringLiteral("C唐")});
    CollectionCodes fifth;
    QVERIFY(fifth.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"), changed)},
                         fourth.record(), back));
    // A run without the collection in between changes nothing: the poems come back with the codes
    // and ids they had in `next`.
    QCOMPARE(rows(back, 1), rows(next, 1));
}

void TestCollectionCodes::newDynastySkipsTemplate()
{
    // The case below rests on this letter. The package ends at N, so the next free letter would be
    // O; if the template's letter changes, the package's last one here has to change with it.
    QCOMPARE(CollectionFacts::templateDynastyNo(), QStringLiteral("O"));
    ImportData data = package({QStringLiteral("A先秦"), QStringLiteral("N某")});
    CollectionCodes codes;
    QVERIFY(codes.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"),
                                     {{"a.json", "高启", "春日", "春日"}})},
                         {}, data));
    // O is passed over and 明 gets P. The package has two rows, so the new one has id 3.
    QCOMPARE(rows(data, 2), QStringLiteral("3 P/0001/0000 明高启 春日"));
    // No letter left after Z.
    ImportData full = package({QStringLiteral("Z某")});
    // With Z taken by the package there is no later letter, and assign() returns false with an
    // error naming the dynasty instead of going back to unused letters before Z.
    CollectionCodes none;
    QVERIFY(!none.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"),
                                     {{"a.json", "高启", "春日", "春日"}})},
                         {}, full));
    QVERIFY2(none.error().contains(QStringLiteral("no dynasty code is left for 明")),
             qPrintable(none.error()));
}

void TestCollectionCodes::packageTookTheCode()
{
    // 明 was new (H) when the collection came; a package with anthology poems of 明 has
    // H/0001 since: the collection's poet goes after it, the old code stays in the record.
    const QList<QStringList> records{{"a.json", "高启", "春日", "春日"}};
    ImportData data = package({QStringLiteral("G清")});
    CollectionCodes codes;
    QVERIFY(codes.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"), records)}, {},
                         data));
    // The package ends at G, so 明 is new and its first poet gets H/0001; this is the code the
    // later package takes for a poet of its own.
    QCOMPARE(rows(data, 1), QStringLiteral("2 H/0001/0000 明高启 春日"));
    ImportData later = package({QStringLiteral("G清"), QStringLiteral("H明")});
    CollectionCodes again;
    QVERIFY(again.assign({collection(QStringLiteral("明诗"), QStringLiteral("明"), records)},
                         codes.record(), later));
    QCOMPARE(rows(later, 2), QStringLiteral("3 H/0002/0000 明高启 春日"));
    // The old entry stays first and is no longer present, and the new code H/0002/0000 is added
    // after it. One poem can therefore have two entries in the record.
    QCOMPARE(again.record().size(), 2);
    QVERIFY(!again.record().at(0).present);
    QVERIFY(again.record().at(1).present);
}

void TestCollectionCodes::sameNameRefused()
{
    ImportData data = package({QStringLiteral("C唐")});
    CollectionCodes codes;
    const CollectionFolder c = collection(QStringLiteral("明诗"), QStringLiteral("明"),
                                          {{"a.json", "高启", "春日", "春日"}});
    // The same collection twice is the shortest case of two equal names. assign() refuses the
    // whole list, and the error gives the name both share.
    QVERIFY(!codes.assign({c, c}, {}, data));
    QVERIFY2(codes.error().contains(QStringLiteral("two collections are named 明诗")),
             qPrintable(codes.error()));
}

void TestCollectionCodes::folder()
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("collection.json")),
          R"({"name": "明诗小集", "dynasty": "明", "source": "某某编，2026"})");
    // Files by name; a record without text or author is counted, not loaded.
    write(
        dir.filePath(QStringLiteral("b.json")),
        R"([{"title": "桃花庵歌", "author": "唐寅", "paragraphs": ["桃花坞里桃花庵，桃花庵里桃花仙。"]}])");
    // Written after b.json but expected first in c.poems, so the order comes from the names. Of
    // its five entries' worth of cases here, one record loads and three are skipped, each for
    // another reason.
    write(
        dir.filePath(QStringLiteral("a.json")),
        R"([{"title": "  春日  ", "author": "高启", "paragraphs": ["春风吹。", "。"], "notes": ["一注"]},
              {"title": "空", "author": "高启", "paragraphs": []},
              {"title": "无名", "paragraphs": ["一句。"]}, 3])");
    CollectionFolder c;
    QVERIFY2(c.read(dir.path()), qPrintable(c.error()));
    QCOMPARE(c.name, QStringLiteral("明诗小集"));
    QCOMPARE(c.dynasty, QStringLiteral("明"));
    QCOMPARE(c.source, QStringLiteral("某某编，2026"));
    // One poem from each file. collection.json lies in the same folder and is not read as a file
    // of poems; as an object it would fail the check for a list.
    QCOMPARE(c.poems.size(), 2);
    QCOMPARE(c.poems.at(0).file, QStringLiteral("a.json"));
    // The blanks around the title are gone, while the paragraphs are joined as they stand with
    // nothing between them: "春风吹。" and "。" give "春风吹。。".
    QCOMPARE(c.poems.at(0).poem.title, QStringLiteral("春日"));
    QCOMPARE(c.poems.at(0).poem.content, QStringLiteral("春风吹。。"));
    QCOMPARE(c.poems.at(0).poem.notes, QStringList{QStringLiteral("一注")});
    QCOMPARE(c.poems.at(1).poem.author, QStringLiteral("唐寅"));
    // Skipped entries are counted by reason. A reason that never came up would give 0 from
    // value(), so each count is compared with 1.
    QCOMPARE(c.skipped.value(QStringLiteral("no text")), 1);
    QCOMPARE(c.skipped.value(QStringLiteral("no author")), 1);
    QCOMPARE(c.skipped.value(QStringLiteral("not a record")), 1);
}

// A null description or file name means that the file is not written at all, which badFolder()
// tells by isNull(). `message` is a part of the expected error, not its full text.
void TestCollectionCodes::badFolder_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    const QString good = QStringLiteral(R"({"name": "明诗", "dynasty": "明"})");
    QTest::newRow("no description") << QString() << "a.json"
                                    << "[]"
                                    << "is not a collection";
    QTest::newRow("description without a dynasty")
        << R"({"name": "明诗"})"
        << "a.json"
        << "[]"
        << "collection.json: not a collection's description";
    // The offset counts bytes of UTF-8.
    QTest::newRow("malformed description") << R"({"name": "明诗",})"
                                           << "a.json"
                                           << "[]"
                                           << "collection.json: malformed JSON at byte 19";
    QTest::newRow("no files") << good << QString() << QString() << "holds no files of poems";
    // The comma after "y" is missing. The quote that opens "paragraphs" is the 33rd byte of the
    // text, counted from 1 and with the line break included.
    QTest::newRow("malformed json")
        << good << "a.json"
        << "[\n {\"author\": \"x\", \"title\": \"y\" \"paragraphs\": []}\n]\n"
        << "a.json: malformed JSON at byte 33";
    QTest::newRow("not a list") << good << "a.json"
                                << "{\"title\": \"y\"}"
                                << "a.json: not a list of poems";
    // The record is well formed but has no text, so it is skipped; a file whose records are all
    // skipped is an error, unlike the mixed file in folder().
    QTest::newRow("no poems") << good << "a.json"
                              << "[{\"title\": \"y\", \"author\": \"x\", \"paragraphs\": []}]"
                              << "a.json: holds no poems";
}

void TestCollectionCodes::badFolder()
{
    QFETCH(QString, description);
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // isNull() and not isEmpty(): a null string leaves the file out, while an empty one would
    // still create an empty file.
    if (!description.isNull())
        write(dir.filePath(QStringLiteral("collection.json")), description.toUtf8());
    if (!file.isNull())
        write(dir.filePath(file), content.toUtf8());
    CollectionFolder c;
    QVERIFY(!c.read(dir.path()));
    QVERIFY2(c.error().contains(message), qPrintable(c.error()));
    // The file is named by its path.
    QVERIFY2(c.error().contains(QDir::toNativeSeparators(dir.path())), qPrintable(c.error()));
}

void TestCollectionCodes::config()
{
    QTemporaryDir home;
    // Kept to be put back at the end, since the variable holds for the whole process and not for
    // this test alone.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCOMPARE(CollectionsConfig::path(), home.filePath(QStringLiteral("lumo/collections.conf")));
    // No file exists yet, and that reads as an empty list.
    QCOMPARE(CollectionsConfig::folders(), QStringList());
    // As a reader writes it by hand: blanks, a folder twice, a comma in a name.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("lumo")));
    // Written directly, because the point is text that add() and setFolders() did not produce.
    // Semicolons separate the folders: the blanks around them go, the empty entry and the second
    // 明诗 are dropped, and the comma stays part of a name.
    write(CollectionsConfig::path(),
          "[collections]\npaths=/home/r/明诗 ; /home/r/a,b;;/home/r/明诗\n");
    QCOMPARE(CollectionsConfig::folders(),
             QStringList({QStringLiteral("/home/r/明诗"), QStringLiteral("/home/r/a,b")}));
    QString error;
    // The path is cleaned before it is stored: "/home/r/唐诗;拾遗/.." becomes "/home/r", so its
    // semicolon does not reach the list, where it would split the entry.
    QVERIFY(CollectionsConfig::add(QStringLiteral("/home/r/唐诗;拾遗/.."), &error));
    // Adding a folder already listed succeeds and leaves the list as it is.
    QVERIFY(CollectionsConfig::add(QStringLiteral("/home/r/a,b"), &error));
    QCOMPARE(CollectionsConfig::folders(),
             QStringList({QStringLiteral("/home/r/明诗"), QStringLiteral("/home/r/a,b"),
                          QStringLiteral("/home/r")}));
    // lumo.conf is never written.
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("lumo/lumo.conf"))));
    // An empty list removes the file instead of leaving one without folders, which brings back the
    // state the test began with.
    QVERIFY(CollectionsConfig::setFolders({}, &error));
    QVERIFY(!QFile::exists(CollectionsConfig::path()));
    qputenv("XDG_CONFIG_HOME", previous);
}

void TestCollectionCodes::dynastyOfSeveralRuns()
{
    // 唐 in two runs: the package's poets, then 清's, then the collection's 唐 poet and 明.
    const QList<PoetRanges::Poet> poets{{"C", "0001", "李白", 0, 1, 5},
                                        {"C", "0002", "杜甫", 0, 6, 9},
                                        {"G", "0001", "纳兰性德", 0, 10, 12},
                                        {"C", "0003", "李白", 0, 13, 14},
                                        {"H", "0001", "高启", 0, 15, 15}};
    // Three names for five poets: C comes in two runs but is one dynasty with one name. The 0 in
    // each poet is replaced by of(), as the dynasty 2 found for 高启 below shows.
    const PoetRanges ranges = PoetRanges::of(poets, {"唐", "清", "明"});
    QCOMPARE(ranges.dynasties().size(), 3);
    QCOMPARE(ranges.dynasties().at(0).name, QStringLiteral("唐"));
    // Indexes into the list of poets. Index 2, the poet of 清, lies between the two runs of 唐, so a
    // dynasty cannot be kept as a first and a last poet.
    QCOMPARE(ranges.dynasties().at(0).poets, QList<int>({0, 1, 3}));
    QCOMPARE(ranges.dynasties().at(2).name, QStringLiteral("明"));
    // Id 13 is the first of the fourth poet's range. This 李白 has the same name as the package's
    // but is another entry, so the answer is 3 and not 0.
    QCOMPARE(ranges.poetOf(13), 3);
    QCOMPARE(ranges.poets().at(ranges.poetOf(14)).dynasty, 0);
    QCOMPARE(ranges.poets().at(ranges.poetOf(15)).dynasty, 2);
    // One past the last id given, which belongs to no poet.
    QCOMPARE(ranges.poetOf(16), -1);
}

// A QCoreApplication is enough for these tests, so they run without a display. The .moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCollectionCodes)
#include "tst_collectioncodes.moc"
