// The clauses of a text, where two texts of a poem differ, and when the importer takes an
// anthology's text for the poem's own: text alone, with no database.
#include "db/OtherReadings.h"
#include "import/AnthologyMatcher.h"
#include "text/PoemText.h"
#include "text/TextDiff.h"

#include <QtTest>

class TestAnthologyText : public QObject
{
    Q_OBJECT

private slots:
    void clauses_data();
    void clauses();
    void hanCount();
    void differences_data();
    void differences();
    void sameText_data();
    void sameText();
    void shareClause();
    void otherReadings();
};

void TestAnthologyText::clauses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("clauses");
    QTest::newRow("two lines") << "床前明月光，疑是地上霜。\n举头望明月，低头思故乡。"
                               << QStringList{"床前明月光", "疑是地上霜", "举头望明月",
                                              "低头思故乡"};
    QTest::newRow("no mark at the end") << "春眠不觉晓" << QStringList{"春眠不觉晓"};
    QTest::newRow("a note in full-width brackets")
        << "綺殿千尋起，離宮百雉餘（一作殿）。" << QStringList{"綺殿千尋起", "離宮百雉餘"};
    QTest::newRow("an editor's insertion")
        << "絕頂一茅茨，直[上]三十里。" << QStringList{"絕頂一茅茨", "直三十里"};
    QTest::newRow("an edition's reading")
        << "春風不度玉門關「京本作春光」。" << QStringList{"春風不度玉門關"};
    // A quotation is no note: its marks end clauses.
    QTest::newRow("quotation") << "他說「明月」好" << QStringList{"他說", "明月", "好"};
    QTest::newRow("a clause never runs over a line") << "明\n月" << QStringList{"明", "月"};
}

void TestAnthologyText::clauses()
{
    QFETCH(QString, text);
    QFETCH(QStringList, clauses);
    QCOMPARE(PoemText::clauseTexts(text), clauses);
}

void TestAnthologyText::hanCount()
{
    QCOMPARE(PoemText::hanCount(QStringLiteral("床前明月光")), 5);
    // Outside the BMP one character; letters, digits and □ are no Han characters.
    QCOMPARE(PoemText::hanCount(QStringLiteral("𠀀山□ab1")), 2);
}

void TestAnthologyText::differences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QList<SearchText::Span>>("spans");
    QTest::newRow("the same") << "床前明月光"
                              << "床前明月光" << QList<SearchText::Span>{};
    // 牀 and 床 are one character to search; 明 and 看 are not.
    QTest::newRow("one character") << "床前明月光，疑是地上霜。"
                                   << "牀前看月光，疑是地上霜。" << QList<SearchText::Span>{{2, 1}};
    QTest::newRow("neighbours make one span") << "舉頭望明月"
                                              << "舉頭望山月" << QList<SearchText::Span>{{3, 1}};
    QTest::newRow("two places") << "春來發幾枝"
                                << "秋來發故枝" << QList<SearchText::Span>{{0, 1}, {3, 1}};
    QTest::newRow("a run") << "紅豆生南國，春來發幾枝"
                           << "紅豆生南國" << QList<SearchText::Span>{{6, 5}};
    QTest::newRow("punctuation never counts") << "明月，光"
                                              << "明月。光" << QList<SearchText::Span>{};
}

void TestAnthologyText::differences()
{
    QFETCH(QString, text);
    QFETCH(QString, other);
    QFETCH(QList<SearchText::Span>, spans);
    QCOMPARE(TextDiff::differences(text, other), spans);
}

void TestAnthologyText::sameText_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("scripts") << "牀前明月光，疑是地上霜。"
                             << "床前明月光，疑是地上霜。" << true;
    QTest::newRow("punctuation and spacing") << "牀前明月光。疑是地上霜！"
                                             << "牀前明月光，疑是地上霜。" << true;
    QTest::newRow("another character") << "牀前看月光"
                                       << "牀前明月光" << false;
    // A bracket in the middle of a word is a separator to search: 欸乃 is not found there.
    QTest::newRow("a bracket inside a word") << "[欸]乃一聲山水綠"
                                             << "欸乃一聲山水綠" << false;
}

void TestAnthologyText::sameText()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(AnthologyMatcher::sameText(a, b), same);
}

void TestAnthologyText::shareClause()
{
    QVERIFY(AnthologyMatcher::shareClause(QStringLiteral("紅豆生南國，春來發幾枝。"),
                                          QStringLiteral("紅豆生南国，秋来发故枝。")));
    QVERIFY(!AnthologyMatcher::shareClause(QStringLiteral("春山如笑處，野水自橫舟。"),
                                           QStringLiteral("秦川雄帝宅，函谷壯皇居。")));
}

void TestAnthologyText::otherReadings()
{
    const AnthologyTexts texts{
        {QStringLiteral("甲"), QStringLiteral("题"), QStringLiteral("一二\n三")}};
    // The anthology's lines, then the poem's own without its notes; none when it has none.
    const QList<OtherReadings::Line> lines =
        OtherReadings::lines(QStringLiteral("直[上]三十里\n四"), texts);
    QStringList shown;
    for (const OtherReadings::Line &l : lines)
        shown << l.source + QLatin1Char(':') + l.text;
    QCOMPARE(shown, (QStringList{"甲:一二", "甲:三", ":直三十里", ":四"}));
    QCOMPARE(OtherReadings::field(QStringLiteral("四"), {}), QString());
}

QTEST_GUILESS_MAIN(TestAnthologyText)
#include "tst_anthologytext.moc"
