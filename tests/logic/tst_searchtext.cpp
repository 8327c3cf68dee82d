// The normalization that search compares with, and the words of a query found in a text
// as it is shown: text alone, with no database.
#include "search/PoemSearch.h"
#include "text/SearchText.h"
#include "text/VariantFold.h"

#include <QtTest>

class TestSearchText : public QObject
{
    Q_OBJECT

private slots:
    void normalizedAtOnce();
    void variantsFold_data();
    void variantsFold();
    void versionNamesTheTable();
    void spansInTheShownText_data();
    void spansInTheShownText();
};

// A long list is normalized in pieces on several cores, each in one call: the same as
// normalizing each name, also where a name holds a line feed of its own.
void TestSearchText::normalizedAtOnce()
{
    const QStringList some{"蘇軾", "苏轼", "水調歌頭·明月幾時有", "",  "ＡＢ　c",
                           "乾隆", "乾坤", "two\nlines",          "𠀋"};
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names << some[i % some.size()] + QString::number(i);
    QStringList each;
    for (const QString &name : names)
        each << SearchText::normalize(name);
    QCOMPARE(SearchText::normalizeAll(names), each);
    QCOMPARE(SearchText::normalizeAll(some.mid(0, 3)),
             QStringList({"苏轼", "苏轼", "水调歌头·明月几时有"}));
    QCOMPARE(SearchText::normalizeAll({}), QStringList());
    // Empty entries, as most of a list's notes are, keep their places among the others.
    QStringList notes(3000, QString());
    notes[7] = QStringLiteral("明月幾時有");
    notes[2999] = QStringLiteral("𠀋山");
    QStringList expected(3000, QString());
    expected[7] = QStringLiteral("明月几时有");
    expected[2999] = SearchText::normalize(QStringLiteral("𠀋山"));
    QCOMPARE(SearchText::normalizeAll(notes), expected);
    QCOMPARE(SearchText::normalizeAll(QStringList(5, QString())), QStringList(5, QString()));
}

void TestSearchText::spansInTheShownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<SearchText::Span>>("spans");
    QTest::newRow("traditional text") << "舉頭望明月，低頭思故鄉"
                                      << "举头 明月" << QList<SearchText::Span>{{0, 2}, {3, 2}};
    QTest::newRow("every occurrence") << "明月明月"
                                      << "明月" << QList<SearchText::Span>{{0, 2}, {2, 2}};
    // NFKC makes three characters of ㈠: the spans still fall on the text's own.
    QTest::newRow("normalizing changes the length") << "㈠望明月"
                                                    << "明月" << QList<SearchText::Span>{{2, 2}};
    QTest::newRow("outside the BMP") << "山𠀁水"
                                     << "𠀁水" << QList<SearchText::Span>{{1, 3}};
    QTest::newRow("none") << "床前明月光"
                          << "春风" << QList<SearchText::Span>{};
    // The words are marked where the variant fold finds them, in the text as it is shown.
    QTest::newRow("a variant marked") << "千山鳥飛絕，萬逕人蹤滅"
                                      << "万径人踪灭" << QList<SearchText::Span>{{6, 5}};
    QTest::newRow("its pair marked") << "古木無人徑，深山何處鐘"
                                     << "逕" << QList<SearchText::Span>{{4, 1}};
    QTest::newRow("an excluded pair unmarked") << "沈舟側畔千帆過"
                                               << "沉舟" << QList<SearchText::Span>{};
}

// Both characters of a pair of the table normalize to one, whichever the text or the query
// holds; a pair of the exclusion list stays two; unfolded() keeps every pair apart.
void TestSearchText::variantsFold_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("folded");
    QTest::newRow("逕 and 徑 (seen in six poems)") << "萬逕人蹤滅"
                                                   << "万径人踪灭" << true;
    QTest::newRow("徑 and 逕") << "古木無人徑"
                               << "古木无人逕" << true;
    QTest::newRow("劒 and 劍 (and Unihan)") << "劒閣"
                                            << "劍阁" << true;
    QTest::newRow("遶 and 繞") << "遶牀"
                               << "绕床" << true;
    QTest::newRow("沈 and 沉, a surname") << "沈舟"
                                          << "沉舟" << false;
    QTest::newRow("予 and 余") << "予懷"
                               << "余怀" << false;
    QTest::newRow("辨 and 辩") << "辨別"
                               << "辩别" << false;
    QTest::newRow("shares 回 with 廻: 回 and 徊 stay two") << "徊"
                                                           << "回" << false;
}

void TestSearchText::variantsFold()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, folded);
    QCOMPARE(SearchText::normalize(a) == SearchText::normalize(b), folded);
    QCOMPARE(SearchText::words(a) == SearchText::words(b), folded);
    QCOMPARE(SearchText::normalizeAll({a, b}),
             (QStringList{SearchText::normalize(a), SearchText::normalize(b)}));
    if (folded)
        QVERIFY(SearchText::unfolded(a) != SearchText::unfolded(b));
}

void TestSearchText::versionNamesTheTable()
{
    // The steps and the table's digest: another table is another version.
    QCOMPARE(SearchText::version(),
             QStringLiteral("t2s+nfkc+variants:")
                 + QString::fromLatin1(VariantFold::standard().digest()));
    QVERIFY(VariantFold::standard().error().isEmpty());
    QVERIFY(VariantFold::standard().pairs().size() > 20);
}

void TestSearchText::spansInTheShownText()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QList<SearchText::Span>, spans);
    QCOMPARE(SearchText::find(text, PoemSearch::wordsOf(query)), spans);
}

QTEST_GUILESS_MAIN(TestSearchText)
#include "tst_searchtext.moc"
