// How well known a poem is, from its memo as the importer writes it; the group a hit
// falls in, from its texts alone.

#include "import/MemoBuilder.h"
#include "search/PoemSearch.h"
#include "text/Prominence.h"

#include <QtTest>

class TestProminence : public QObject
{
    Q_OBJECT

private slots:
    void weights_data();
    void weights();
    void fromTheMemo();
    void groupOf_data();
    void groupOf();
};

// The weights these rows pin down: 3 for each anthology, 2 once for school tags however many there
// are, and 1 for each other tag up to 3 in all.
void TestProminence::weights_data()
{
    QTest::addColumn<QStringList>("anthologies");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<int>("prominence");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << 0;
    QTest::newRow("an anthology") << QStringList{"唐诗三百首"} << QStringList{} << 3;
    QTest::newRow("two anthologies") << QStringList{"唐诗三百首", "千家诗"} << QStringList{} << 6;
    QTest::newRow("a grade") << QStringList{} << QStringList{"一年级上册"} << 2;
    QTest::newRow("school tags count once")
        << QStringList{} << QStringList{"小学古诗", "三年级下册", "初中古诗"} << 2;
    QTest::newRow("other tags, at most 3")
        << QStringList{} << QStringList{"写景", "思乡", "咏物", "送别", "秋天"} << 3;
    // 3 for the anthology, 2 for the school tag and 1 + 1 for the others make 7.
    QTest::newRow("all of them") << QStringList{"唐诗三百首"}
                                 << QStringList{"高中古诗", "写景", "抒情"} << 7;
    // The character 学 alone does not make a school tag: 文学 counts 1 as an ordinary tag, not 2.
    QTest::newRow("no school in 文学") << QStringList{} << QStringList{"文学"} << 1;
}

void TestProminence::weights()
{
    QFETCH(QStringList, anthologies);
    QFETCH(QStringList, tags);
    QFETCH(int, prominence);
    QCOMPARE(Prominence::of(anthologies, tags), prominence);
}

void TestProminence::fromTheMemo()
{
    // The memo the importer writes: a tag that names an anthology counts as one, and the
    // two 唐诗三百首 files are one anthology.
    SourcePoem poem;
    poem.anthologies = {QStringLiteral("唐诗三百首")};
    // The first tag repeats the anthology set above and must not count twice. The second names an
    // anthology that only the list given to build() reveals as one.
    poem.tags = {QStringLiteral("唐诗三百首"), QStringLiteral("千家诗"), QStringLiteral("写景"),
                 QStringLiteral("小学古诗")};
    poem.rhythmic = QStringLiteral("浣溪沙");
    const QString memo = MemoBuilder::build(
        poem, QString(), {QStringLiteral("唐诗三百首"), QStringLiteral("千家诗")});
    QCOMPARE(Prominence::anthologiesOf(memo),
             (QStringList{QStringLiteral("唐诗三百首"), QStringLiteral("千家诗")}));
    // Neither the anthology names nor the rhythmic value may turn up among the tags, or the sum
    // below would be too high.
    QCOMPARE(Prominence::tagsOf(memo),
             (QStringList{QStringLiteral("写景"), QStringLiteral("小学古诗")}));
    // Two anthologies, the school tag and one other tag: 9.
    QCOMPARE(Prominence::ofMemo(memo), 3 + 3 + 2 + 1);
    QCOMPARE(Prominence::ofMemo(QString()), 0);
    // A memo in some other form gives 0, just as an empty one does.
    QCOMPARE(Prominence::ofMemo(QStringLiteral("memo 7")), 0);
}

// Each row is a query, the hit's four texts, the flag passed on as named, and the group expected.
// Several rows would suit more than one group, so they also fix which group wins.
void TestProminence::groupOf_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("poet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anthology");
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("group");
    QTest::newRow("the poet's") << "李白"
                                << "静夜思"
                                << "李白"
                                << ""
                                << "" << true << int(PoemSearch::OfPoet);
    // The same hit and query as above; the flag alone moves it from OfPoet to InPoet.
    QTest::newRow("a name that no poet has") << "李白"
                                             << "静夜思"
                                             << "李白"
                                             << ""
                                             << "" << false << int(PoemSearch::InPoet);
    // The query's space and the title's dot are both passed over, so two words can equal one
    // title.
    QTest::newRow("the title, its separators aside") << "水调歌头 明月几时有"
                                                     << "水调歌头·明月几时有"
                                                     << "苏轼"
                                                     << ""
                                                     << "" << false << int(PoemSearch::TitleEquals);
    QTest::newRow("title and poet") << "黄鹤楼 崔颢"
                                    << "黄鹤楼"
                                    << "崔颢"
                                    << ""
                                    << "" << false << int(PoemSearch::TitleAndPoet);
    // A single word found in both the title and the poet's name is enough; it need not equal
    // either.
    QTest::newRow("one word in both") << "月"
                                      << "对月"
                                      << "月上人"
                                      << ""
                                      << "" << false << int(PoemSearch::TitleAndPoet);
    QTest::newRow("a line") << "千山鸟飞绝"
                            << "江雪"
                            << "柳宗元"
                            << "千山鸟飞绝，万径人踪灭。"
                            << "" << false << int(PoemSearch::LineEquals);
    // The hit's own text reads 秋来发故枝 here, so the match can come from the anthology's wording
    // alone.
    QTest::newRow("a line of an anthology's text")
        << "春来发几枝"
        << "相思"
        << "王维"
        << "红豆生南国，秋来发故枝。"
        << "红豆生南国，春来发几枝。" << false << int(PoemSearch::LineEquals);
    QTest::newRow("part of a line") << "千山鸟飞"
                                    << "江雪"
                                    << "柳宗元"
                                    << "千山鸟飞绝，万径人踪灭。"
                                    << "" << false << int(PoemSearch::Elsewhere);
    // 地上霜 is the end of the clause 疑是地上霜, not a whole clause, so it ranks as part of a line does.
    QTest::newRow("a line of three is no line") << "地上霜"
                                                << "静夜思"
                                                << "李白"
                                                << "疑是地上霜。"
                                                << "" << false << int(PoemSearch::Elsewhere);
    // The words are a whole line elsewhere, but this hit has them inside a longer title and its
    // text lacks them, so the title decides.
    QTest::newRow("a title that quotes a line") << "千山鸟飞绝"
                                                << "以千山鸟飞绝为韵"
                                                << "周麟之"
                                                << "雪。"
                                                << "" << false << int(PoemSearch::InTitle);
    // 浩然 is just a part of 孟浩然, and that is enough for InPoet.
    QTest::newRow("the poet's name") << "浩然"
                                     << "春晓"
                                     << "孟浩然"
                                     << ""
                                     << "" << false << int(PoemSearch::InPoet);
}

void TestProminence::groupOf()
{
    QFETCH(QString, query);
    QFETCH(QString, title);
    QFETCH(QString, poet);
    QFETCH(QString, text);
    QFETCH(QString, anthology);
    QFETCH(bool, named);
    QFETCH(int, group);
    // Just the four texts are filled in; the hit's group has to follow from them, the words and
    // the flag.
    PoemSearch::Hit hit;
    hit.title = title;
    hit.poet = poet;
    hit.text = text;
    hit.anthology = anthology;
    const QStringList words = query.split(QLatin1Char(' '));
    // Compared as int, the type of the table's group column.
    QCOMPARE(int(PoemSearch::groupOf(hit, words, named)), group);
}

QTEST_GUILESS_MAIN(TestProminence)
#include "tst_prominence.moc"
