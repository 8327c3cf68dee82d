// The search over the index: its hits are exactly those of a plain scan over the
// normalized texts, in the three groups, page by page; the index follows the catalogue
// through lumo-import --rebuild-search, also after it broke.

#include "db/SqlFile.h"
#include "import/Importer.h"
#include "search/GroongaCommand.h"
#include "search/PoemSearch.h"
#include "search/SearchIndex.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"
#include "text/PoemText.h"
#include "text/Prominence.h"
#include "text/SearchText.h"

#include <QSqlError>
#include <QtTest>

namespace {

struct Poem
{
    int id;
    QString poet;
    QString title;
    QString text;
    // Its anthologies' own texts.
    QStringList anthologies = {};
    // What the package says of it (text/Prominence).
    QString memo = {};
};

// Each row tries one way in which an index can find more or less than the plain text
// holds: both scripts, full-width forms, letter case, the engine's operators, quotes,
// words in different fields, text that runs from one field into the next, characters
// outside the BMP, a line break inside a phrase, a phrase only an anthology's text holds.
const QList<Poem> &poems()
{
    static const QList<Poem> all{
        {1, QStringLiteral("李白"), QStringLiteral("静夜思"),
         QStringLiteral("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。")},
        {2, QStringLiteral("李白"), QStringLiteral("春思"),
         QStringLiteral("燕草如碧丝，秦桑低绿枝。\n春风不相识，何事入罗帏。")},
        {3, QStringLiteral("杜甫"), QStringLiteral("贈李白"),
         QStringLiteral("秋來相顧尚飄蓬，未就丹砂愧葛洪。")},
        {4, QStringLiteral("王之渙"), QStringLiteral("登鸛雀樓"),
         QStringLiteral("白日依山盡，黃河入海流。")},
        {5, QStringLiteral("蘇軾"), QStringLiteral("水調歌頭"),
         QStringLiteral("明月幾時有，把酒問青天。\n春風又綠江南岸。")},
        {6, QStringLiteral("某甲"), QStringLiteral("ＡＢＣ之歌"),
         QStringLiteral("全角ＡＢＣ與半角abc，又有Abc。")},
        {7, QStringLiteral("某乙"), QStringLiteral("算式"),
         QStringLiteral("x+y<z>~w 与 p=q|r^s$t 与 WORD OR NOT")},
        {8, QStringLiteral("某丙"), QStringLiteral("引號"),
         QStringLiteral("他說\"明\"月，又說'春'風。")},
        {9, QStringLiteral("某丁"), QStringLiteral("𠀀𠀁山"), QStringLiteral("𠀂𠀃水，山在𠀁旁。")},
        {10, QStringLiteral("李白"), QStringLiteral("月下獨酌"),
         QStringLiteral("花間一壺酒，獨酌無相親。\n舉杯邀明月，對影成三人。")},
        {11, QStringLiteral("月明"), QStringLiteral("無題"), QStringLiteral("明\n月不成詞。")},
        {12, QStringLiteral("李白"), QStringLiteral("春夜宴桃李园序"), QString()},
        {13,
         QStringLiteral("王維"),
         QStringLiteral("相思"),
         QStringLiteral("紅豆生南國，秋來發故枝。"),
         {QStringLiteral("紅豆生南國，春來發幾枝。\n願君多采擷"), QStringLiteral("此物最相思。")}},
        {14, QStringLiteral("某戊"), QStringLiteral("卷耳"),
         QStringLiteral("采采卷耳，不盈頃筐。") + QChar(0)
             + QStringLiteral("嗟我懷人，寘彼周行。")},
        // Variant characters: 逕 and 徑 fold to one, 沈 and 沉 (a surname) do not.
        {15, QStringLiteral("柳宗元"), QStringLiteral("江雪"),
         QStringLiteral("千山鳥飛絕，萬逕人蹤滅。")},
        {16, QStringLiteral("某庚"), QStringLiteral("過香積寺"),
         QStringLiteral("古木無人徑，深山何處鐘。")},
        {17, QStringLiteral("某辛"), QStringLiteral("沈舟"), QStringLiteral("沈舟側畔千帆過。")},
        {18, QStringLiteral("某壬"), QStringLiteral("沉吟"), QStringLiteral("沉吟至今。")},
    };
    return all;
}

// Whether a clause of a normalized text, its separators aside, is `line`.
bool hasClause(const QString &text, const QString &line)
{
    const QStringList clauses = PoemText::clauseTexts(text);
    return std::any_of(clauses.cbegin(), clauses.cend(),
                       [&](const QString &c) { return SearchText::bare(c) == line; });
}

// What the search must find: every word in the title, the poet's name, the text or one
// of the anthologies' texts, each as SearchText normalizes it; in groups, each by
// prominence, then by id: the poems of a poet whose name the words are first; then the
// title equal to the words; title and poet's name holding them together; a clause of 4
// Han characters or more equal to the words joined; the title; the poet's name; the rest.
QList<int> scan(const QStringList &words)
{
    const QString joined = words.join(QString());
    bool named = false;
    for (const Poem &p : poems())
        named = named || SearchText::normalize(p.poet) == joined;
    struct Found
    {
        int group;
        int prominence;
        int id;
    };
    QList<Found> found;
    for (const Poem &p : poems()) {
        const QString title = SearchText::normalize(p.title);
        const QString poet = SearchText::normalize(p.poet);
        const QString text = SearchText::normalize(p.text);
        const QStringList anthologies = SearchText::normalizeAll(p.anthologies);
        const bool hit =
            !words.isEmpty() && std::all_of(words.cbegin(), words.cend(), [&](const QString &w) {
                return title.contains(w) || poet.contains(w) || text.contains(w)
                    || std::any_of(anthologies.cbegin(), anthologies.cend(),
                                   [&](const QString &a) { return a.contains(w); });
            });
        if (!hit)
            continue;
        int inTitle = 0, inPoet = 0, inEither = 0;
        for (const QString &w : words) {
            inTitle += title.contains(w);
            inPoet += poet.contains(w);
            inEither += title.contains(w) || poet.contains(w);
        }
        const bool line = PoemText::hanCount(joined) >= 4
            && (hasClause(text, joined)
                || std::any_of(anthologies.cbegin(), anthologies.cend(),
                               [&](const QString &a) { return hasClause(a, joined); }));
        const int n = int(words.size());
        const int group = named && poet == joined        ? 0
            : SearchText::bare(title) == joined          ? 1
            : inTitle > 0 && inPoet > 0 && inEither == n ? 2
            : line                                       ? 3
            : inTitle == n                               ? 4
            : inPoet == n                                ? 5
                                                         : 6;
        found.append({group, Prominence::ofMemo(p.memo), p.id});
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::tie(a.group, b.prominence, a.id) < std::tie(b.group, a.prominence, b.id);
    });
    QList<int> ids;
    for (const Found &f : std::as_const(found))
        ids << f.id;
    return ids;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hitsAreThoseOfAScan_data();
    void hitsAreThoseOfAScan();
    void pagesInAnySize();
    void groupsInOrder();
    void anthologyRows();
    void nothingToSearch_data();
    void nothingToSearch();
    void longPasteCut();
    void noIndex();
    void otherNormalizationRefused();
    void indexWithoutNames();
    void brokenPartFails();
    void rebuildAfterBreakage_data();
    void rebuildAfterBreakage();
    void sampleGetsAnIndex();

private:
    QList<int> search(const QString &query, int page = 50, std::optional<int> *count = nullptr,
                      bool countByMatch = false);
    bool rebuild();

    TestDb db;
};

bool TestSearch::rebuild()
{
    Importer importer;
    const bool ok = importer.rebuildSearch() == 0;
    if (!ok)
        qWarning("rebuild failed: %s", qPrintable(importer.error()));
    return ok;
}

void TestSearch::initTestCase()
{
    QVERIFY(db.isOpen());
    for (const Poem &p : poems()) {
        const QString no = QStringLiteral("%1").arg(p.id, 4, 10, QLatin1Char('0'));
        Fixture::poem(db, p.id, QStringLiteral("C"), QStringLiteral("唐"), no, p.poet,
                      QStringLiteral("0000"), p.title,
                      p.text.isNull() ? QString(QLatin1String("")) : p.text,
                      p.memo.isNull() ? QString(QLatin1String("")) : p.memo);
        for (int seq = 0; seq < p.anthologies.size(); ++seq)
            db.exec(
                QStringLiteral("INSERT INTO anthology_text VALUES ('C', ?, '0000', ?, ?, ?, ?)"),
                {no, seq, QStringLiteral("选本%1").arg(seq), p.title, p.anthologies.at(seq)});
    }
    QVERIFY(rebuild());
    QCOMPARE(db.count(SearchIndex::infoTable()), 1);
    QCOMPARE(SearchIndex::liveTables(db.connection()).size(), SearchIndex::partCount + 4);
}

QList<int> TestSearch::search(const QString &query, int page, std::optional<int> *count,
                              bool countByMatch)
{
    PoemSearch s(db.connection());
    s.countByMatch(countByMatch);
    QList<int> ids;
    if (!s.start(PoemSearch::wordsOf(query)))
        return ids;
    while (!s.atEnd()) {
        const QList<PoemSearch::Hit> hits = s.next(page);
        for (const PoemSearch::Hit &h : hits)
            ids << h.id;
        if (!s.error().isEmpty()) {
            qWarning("search failed: %s", qPrintable(s.error()));
            break;
        }
    }
    if (count) {
        while (!s.countStep() && s.error().isEmpty()) { }
        *count = s.count();
    }
    return ids;
}

void TestSearch::hitsAreThoseOfAScan_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("ids");
    // The expected ids are the scan's; a few rows also name them, to show what the scan does.
    QTest::newRow("one character") << "月" << QList<int>{10, 11, 1, 5, 8};
    QTest::newRow("simplified finds traditional") << "春风" << QList<int>{2, 5};
    QTest::newRow("traditional finds simplified") << "春風" << QList<int>{2, 5};
    QTest::newRow("a phrase") << "明月光" << QList<int>{1};
    QTest::newRow("words in different fields") << "李白 明月" << QList<int>{1, 10};
    QTest::newRow("title and text") << "水调歌头，青天" << QList<int>{5};
    // The poet's own poems before the title that names him.
    QTest::newRow("poet's name") << "李白" << QList<int>{1, 2, 10, 12, 3};
    QTest::newRow("poet's name in the other script") << "王维" << QList<int>{13};
    // 春夜宴桃李园序 holds it in its title and its poet's name, 贈李白 in its title.
    QTest::newRow("a name's part is no poet's name") << "李" << QList<int>{12, 3, 1, 2, 10};
    QTest::newRow("found by an anthology's text alone") << "春来发几枝" << QList<int>{13};
    QTest::newRow("own text and an anthology's") << "红豆生南国 采撷" << QList<int>{13};
    QTest::newRow("not across text and anthology") << "故枝紅豆" << QList<int>{};
    QTest::newRow("not across two anthology texts") << "采擷此物" << QList<int>{};
    QTest::newRow("full-width folds") << "ＡＢＣ" << QList<int>{6};
    QTest::newRow("letter case counts") << "abc" << QList<int>{6};
    QTest::newRow("operators are text") << "+y<z>~w" << QList<int>{7};
    QTest::newRow("more operators") << "p=q|r^s$t" << QList<int>{7};
    QTest::newRow("a plus alone") << "+" << QList<int>{7};
    QTest::newRow("OR is a word") << "OR" << QList<int>{7};
    QTest::newRow("NOT is a word") << "NOT WORD" << QList<int>{7};
    QTest::newRow("quotes separate") << "\"明\"月" << QList<int>{11, 1, 5, 8, 10};
    QTest::newRow("quoted phrase") << "'春'風" << QList<int>{2, 5, 8};
    QTest::newRow("outside the BMP") << "𠀁" << QList<int>{9};
    QTest::newRow("outside the BMP, a phrase") << "𠀀𠀁山" << QList<int>{9};
    QTest::newRow("not across title and poet") << "樓王" << QList<int>{};
    QTest::newRow("not across poet and text") << "渙白" << QList<int>{};
    QTest::newRow("not across a line break") << "明月不" << QList<int>{};
    QTest::newRow("no hit") << "无此诗句" << QList<int>{};
    // A NUL neither ends a text nor joins two words.
    QTest::newRow("after a NUL in the text") << "嗟我怀人" << QList<int>{14};
    QTest::newRow("a NUL separates words")
        << QStringLiteral("明月") + QChar(0) + QStringLiteral("春風") << QList<int>{5};
    QTest::newRow("SQL is text") << "'; DROP TABLE tsc; --" << QList<int>{};
    QTest::newRow("a variant finds its pair") << "径" << QList<int>{15, 16};
    QTest::newRow("the pair finds the variant") << "逕" << QList<int>{15, 16};
    QTest::newRow("a line typed finds the variant") << "万径人踪灭" << QList<int>{15};
    QTest::newRow("and in the other script") << "無人逕" << QList<int>{16};
    QTest::newRow("an excluded pair: 沈") << "沈" << QList<int>{17};
    QTest::newRow("an excluded pair: 沉") << "沉" << QList<int>{18};
}

void TestSearch::hitsAreThoseOfAScan()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, ids);
    const QList<int> expected = scan(PoemSearch::wordsOf(query));
    QCOMPARE(expected, ids);
    std::optional<int> count;
    QCOMPARE(search(query, 50, &count), expected);
    QCOMPARE(count, std::optional<int>(int(expected.size())));
    // The count above is Groonga's own, on the test server; MATCH … AGAINST counts alike.
    QVERIFY(GroongaCommand::available(db.connection()));
    std::optional<int> byMatch;
    search(query, 50, &byMatch, true);
    QCOMPARE(byMatch, std::optional<int>(int(expected.size())));
    QCOMPARE(db.count(QStringLiteral("tsc")), int(poems().size()));
}

void TestSearch::pagesInAnySize()
{
    // The parts are read in turn; a page may end inside one, or take several.
    const QList<int> all = search(QStringLiteral("月"));
    for (int page : {1, 2, 3, 7})
        QCOMPARE(search(QStringLiteral("月"), page), all);
}

void TestSearch::groupsInOrder()
{
    PoemSearch s(db.connection());
    QVERIFY(s.start(PoemSearch::wordsOf(QStringLiteral("李白"))));
    QList<PoemSearch::Group> groups;
    for (const PoemSearch::Hit &h : s.next(10))
        groups << h.group;
    QCOMPARE(groups,
             (QList<PoemSearch::Group>{PoemSearch::OfPoet, PoemSearch::OfPoet, PoemSearch::OfPoet,
                                       PoemSearch::OfPoet, PoemSearch::InTitle}));
    QVERIFY(s.atEnd());
    // The poets of that name, each with its poems (here one poet code per poem).
    QStringList poets;
    for (const PoemSearch::Poet &p : s.poets())
        poets << QStringLiteral("%1/%2 %3%4 %5")
                     .arg(p.dynastyno, p.poetno, p.dynasty, p.poet)
                     .arg(p.poems);
    QCOMPARE(
        poets,
        (QStringList{"C/0001 唐李白 1", "C/0002 唐李白 1", "C/0010 唐李白 1", "C/0012 唐李白 1"}));
    // Any other query keeps its groups: the title and the poet's name together first, then
    // a title, then the poets' names.
    QVERIFY(s.start(PoemSearch::wordsOf(QStringLiteral("李"))));
    QVERIFY(s.poets().isEmpty());
    groups.clear();
    for (const PoemSearch::Hit &h : s.next(10))
        groups << h.group;
    QCOMPARE(
        groups,
        (QList<PoemSearch::Group>{PoemSearch::TitleAndPoet, PoemSearch::InTitle, PoemSearch::InPoet,
                                  PoemSearch::InPoet, PoemSearch::InPoet}));
    // The title itself, a line, the rest.
    const QList<QPair<QString, QList<PoemSearch::Group>>> more{
        {QStringLiteral("静夜思"), {PoemSearch::TitleEquals}},
        {QStringLiteral("水调歌头 苏轼"), {PoemSearch::TitleAndPoet}},
        {QStringLiteral("千山鸟飞绝"), {PoemSearch::LineEquals}},
        {QStringLiteral("明月"),
         {PoemSearch::Elsewhere, PoemSearch::Elsewhere, PoemSearch::Elsewhere}}};
    for (const auto &[query, expected] : more) {
        QVERIFY(s.start(PoemSearch::wordsOf(query)));
        groups.clear();
        for (const PoemSearch::Hit &h : s.next(10))
            groups << h.group;
        QCOMPARE(groups, expected);
    }
}

void TestSearch::anthologyRows()
{
    PoemSearch s(db.connection());
    QVERIFY(s.start(PoemSearch::wordsOf(QStringLiteral("春來發幾枝"))));
    const QList<PoemSearch::Hit> hits = s.next(10);
    QCOMPARE(hits.size(), 1);
    // A line of the anthology's text: first, as a line of its own would be.
    QCOMPARE(hits.first().group, PoemSearch::LineEquals);
    QVERIFY(PoemSearch::inAnthologyAlone(hits.first(), s.words()));
    const QList<PoemSearch::Row> rows = s.rows({13}, {13});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().anthologies.size(), 2);
    QCOMPARE(rows.first().anthologies.first().source, QStringLiteral("选本0"));
    // Words in the poem's own text: its own line is shown.
    QVERIFY(s.start(PoemSearch::wordsOf(QStringLiteral("紅豆 采擷"))));
    QVERIFY(!PoemSearch::inAnthologyAlone(s.next(10).first(), s.words()));
}

void TestSearch::nothingToSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "  \t ";
    QTest::newRow("punctuation") << "，。、《》「」·—…\"'()*-@,.";
}

void TestSearch::nothingToSearch()
{
    QFETCH(QString, query);
    QVERIFY(PoemSearch::wordsOf(query).isEmpty());
    PoemSearch s(db.connection());
    QVERIFY(!s.start(PoemSearch::wordsOf(query)));
    QVERIFY(s.atEnd());
    QVERIFY(s.next(10).isEmpty());
}

void TestSearch::longPasteCut()
{
    QString paste;
    while (paste.size() < 10000)
        paste += QStringLiteral("床前明月光𠀁，");
    const QStringList words = PoemSearch::wordsOf(paste);
    QCOMPARE(words.join(QString()).toUcs4().size() <= PoemSearch::maxQueryLength, true);
    QVERIFY(!words.isEmpty());
    for (const QString &w : words)
        QVERIFY(!w.back().isHighSurrogate());
    QCOMPARE(search(paste), scan(words));
}

void TestSearch::noIndex()
{
    db.exec(QStringLiteral("RENAME TABLE search_info TO search_info_away"));
    PoemSearch s(db.connection());
    QVERIFY(!s.start(PoemSearch::wordsOf(QStringLiteral("明月"))));
    QVERIFY(!SearchIndex::info(db.connection()));
    db.exec(QStringLiteral("RENAME TABLE search_info_away TO search_info"));
    QVERIFY(SearchIndex::info(db.connection()));
}

void TestSearch::otherNormalizationRefused()
{
    // Swapped in behind the window's back: the search refuses it rather than miss words.
    db.exec(QStringLiteral("UPDATE search_info SET normalization = 't2s+nfkc'"));
    PoemSearch s(db.connection());
    QVERIFY(!s.start(PoemSearch::wordsOf(QStringLiteral("万径人踪灭"))));
    QVERIFY(s.indexUnusable());
    QVERIFY2(s.error().contains(QStringLiteral("t2s+nfkc")), qPrintable(s.error()));
    db.exec(QStringLiteral("UPDATE search_info SET normalization = ?"), {SearchText::version()});
    QCOMPARE(search(QStringLiteral("万径人踪灭")), QList<int>{15});
}

void TestSearch::indexWithoutNames()
{
    // An index built before the plain index of names: a poet's name is found through the
    // names' full-text index, as before, with the same order and the same poets.
    const QList<int> before = search(QStringLiteral("李白"));
    const QString set = SearchIndex::info(db.connection())->set;
    db.exec(QStringLiteral("ALTER TABLE %1 DROP KEY search_name, DROP COLUMN name")
                .arg(SearchIndex::headTable(set)));
    PoemSearch s(db.connection());
    QVERIFY(s.start(PoemSearch::wordsOf(QStringLiteral("李白"))));
    QVERIFY2(s.error().isEmpty(), qPrintable(s.error()));
    QCOMPARE(s.poets().size(), 4);
    QCOMPARE(search(QStringLiteral("李白")), before);
    QCOMPARE(before, (QList<int>{1, 2, 10, 12, 3}));
    QVERIFY(rebuild());
}

void TestSearch::brokenPartFails()
{
    // A part that lost its index: the search says so instead of finding less.
    const QString part = SearchIndex::partTable(7, SearchIndex::info(db.connection())->set);
    db.exec(QStringLiteral("RENAME TABLE %1 TO search_7_away").arg(part));
    db.exec(QStringLiteral("CREATE TABLE %1 (id INT PRIMARY KEY, title TEXT, poet TEXT, body TEXT)")
                .arg(part));
    PoemSearch s(db.connection());
    QVERIFY(s.start(PoemSearch::wordsOf(QStringLiteral("月"))));
    while (!s.atEnd() && s.error().isEmpty())
        s.next(50);
    QVERIFY(!s.error().isEmpty());
    db.exec(QStringLiteral("DROP TABLE %1").arg(part));
    db.exec(QStringLiteral("RENAME TABLE search_7_away TO %1").arg(part));
}

void TestSearch::rebuildAfterBreakage_data()
{
    // {set} stands for the set of tables in use.
    QTest::addColumn<QStringList>("damage");
    QTest::newRow("a part lost its index") << QStringList{
        QStringLiteral("DROP TABLE search_{set}_4"),
        QStringLiteral(
            "CREATE TABLE search_{set}_4 (id INT PRIMARY KEY, title TEXT, poet TEXT, body TEXT)")};
    QTest::newRow("a part missing") << QStringList{QStringLiteral("DROP TABLE search_{set}_9")};
    QTest::newRow("the head missing")
        << QStringList{QStringLiteral("DROP TABLE search_{set}_head")};
    QTest::newRow("the probes missing")
        << QStringList{QStringLiteral("DROP TABLE search_{set}_probe")};
    QTest::newRow("no search_info") << QStringList{QStringLiteral("DROP TABLE search_info")};
    // What a failed build leaves: a set's parts with their rows in and their indexes off,
    // and no search_info naming them; and the names that older builds used.
    QTest::newRow("leftovers of a failed build")
        << QStringList{QStringLiteral("CREATE TABLE search_vleft_2 LIKE search_{set}_2"),
                       QStringLiteral("ALTER TABLE search_vleft_2 DISABLE KEYS"),
                       QStringLiteral("INSERT INTO search_vleft_2 SELECT * FROM search_{set}_2"),
                       QStringLiteral("CREATE TABLE search_info_new LIKE search_info")};
    QTest::newRow("tables of older builds")
        << QStringList{QStringLiteral("CREATE TABLE search_3_old LIKE search_{set}_3"),
                       QStringLiteral("INSERT INTO search_3_old SELECT * FROM search_{set}_3"),
                       QStringLiteral("CREATE TABLE search_head LIKE search_{set}_head"),
                       QStringLiteral("CREATE TABLE search_5 LIKE search_{set}_5")};
    // Half a swap of the kind that renamed the engine's tables one by one: the live set
    // moved aside, and an empty table of the engine's where its part 5 was.
    QTest::newRow("half swapped") << QStringList{
        QStringLiteral("RENAME TABLE search_{set}_5 TO search_{set}_5_old"),
        QStringLiteral("CREATE TABLE search_{set}_5 LIKE search_{set}_5_old")};
    QTest::newRow("the catalogue changed by other means")
        << QStringList{QStringLiteral("UPDATE poem SET content = '无此诗句' WHERE id = 11")};
}

void TestSearch::rebuildAfterBreakage()
{
    QFETCH(QStringList, damage);
    const QString set = SearchIndex::info(db.connection())->set;
    for (QString statement : damage) {
        statement.replace(QStringLiteral("{set}"), set);
        QVERIFY2(!db.exec(statement).lastError().isValid(), qPrintable(statement));
    }
    QVERIFY(rebuild());
    const QStringList words = PoemSearch::wordsOf(QStringLiteral("无此诗句"));
    const bool changed = damage.join(QString()).contains(QStringLiteral("无此诗句"));
    QCOMPARE(search(QStringLiteral("无此诗句")), changed ? QList<int>{11} : QList<int>{});
    if (!changed)
        QCOMPARE(search(QStringLiteral("月")), scan(PoemSearch::wordsOf(QStringLiteral("月"))));
    // Nothing of a build is left beside the index.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                       "DATABASE() AND table_name LIKE 'search%'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), int(SearchIndex::liveTables(db.connection()).size()));
    QVERIFY(SearchIndex::info(db.connection())->set != set);
    if (changed) {
        db.exec(QStringLiteral("UPDATE poem SET content = ? WHERE id = 11"), {poems().at(10).text});
        QVERIFY(rebuild());
    }
}

void TestSearch::sampleGetsAnIndex()
{
    // Tables filled by other means: the sample drops the index, a rebuild makes one.
    for (const QString &statement : SqlFile::statements(QStringLiteral(LUMO_SAMPLE_SQL)))
        QVERIFY2(!db.exec(statement).lastError().isValid(), qPrintable(statement));
    QVERIFY(!SearchIndex::info(db.connection()));
    QVERIFY(rebuild());
    QCOMPARE(search(QStringLiteral("明月")), QList<int>{3});
    QCOMPARE(search(QStringLiteral("李白")), (QList<int>{3, 4}));
    QCOMPARE(search(QStringLiteral("春望 国破")), QList<int>{5});
}

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
