// The check of regulated verse on real and altered poems, with the committed readings and
// rhyme groups and no tonal pattern of their own: the readings alone decide.
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"

#include <QtTest>

namespace {

const char *const dengGuanQue = "白日依山盡，黃河入海流。\n欲窮千里目，更上一層樓。";
const char *const chunWang = "國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。\n"
                             "烽火連三月，家書抵萬金。\n白頭搔更短，渾欲不勝簪。";

PoemProsody checked(const QString &text)
{
    return PoemProsody::of(text, {}, PoemProsody::Genre::Shi, ToneTable::standard(),
                           RhymeBook::standard());
}

QString departed(const PoemProsody &p)
{
    QString s;
    for (const CharMark &m : p.marks())
        if (m.departure)
            s += QString::fromUcs4(&m.character, 1);
    return s;
}

} // namespace

class TestVerseCheck : public QObject
{
    Q_OBJECT

private slots:
    void regular_data();
    void regular();
    void departures_data();
    void departures();
    void notRegulated_data();
    void notRegulated();
};

void TestVerseCheck::regular_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("result");

    QTest::newRow("五绝 登鹳雀楼") << dengGuanQue << "五言绝句"
                                   << "仄起首句不入韵"
                                   << "下平十一尤"
                                   << "合律";
    QTest::newRow("七绝 出塞")
        << "秦時明月漢時關，萬里長征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "七言绝句"
        << "平起首句入韵"
        << "上平十五删"
        << "合律";
    QTest::newRow("五律 春望") << chunWang << "五言律诗"
                               << "仄起首句不入韵"
                               << "下平十二侵"
                               << "合律";
    QTest::newRow("七律 登高")
        << "風急天高猿嘯哀，渚清沙白鳥飛回。\n無邊落木蕭蕭下，不盡長江滾滾來。\n"
           "萬里悲秋常作客，百年多病獨登臺。\n艱難苦恨繁霜鬢，潦倒新停濁酒杯。"
        << "七言律诗"
        << "仄起首句入韵"
        << "上平十灰"
        << "合律";
    // 遙憐小兒女 and 何時倚虛幌: 平平仄平仄 in place of 平平平仄仄.
    QTest::newRow("五律 月夜, 平平仄平仄") << "今夜鄜州月，閨中只獨看。\n遙憐小兒女，未解憶長安。\n"
                                              "香霧雲鬟濕，清輝玉臂寒。\n何時倚虛幌，雙照淚痕乾。"
                                           << "五言律诗"
                                           << "仄起首句不入韵"
                                           << "上平十四寒"
                                           << "合律（第3句平平仄平仄；第7句平平仄平仄）";
    // 仄平平仄平 makes up for the lone level character, and is no 孤平.
    QTest::newRow("孤平 made up for") << "白日依山盡，白河流海流。\n欲窮千里目，更上一層樓。"
                                      << "五言绝句"
                                      << "仄起首句不入韵"
                                      << "下平十一尤"
                                      << "合律";
    // 故人具雞黍 and 開軒面場圃: 仄平仄平仄 and 平平仄平仄, the first character free.
    QTest::newRow("五律 过故人庄, 仄平仄平仄")
        << "故人具雞黍，邀我至田家。\n綠樹村邊合，青山郭外斜。\n"
           "開軒面場圃，把酒話桑麻。\n待到重陽日，還來就菊花。"
        << "五言律诗"
        << "平起首句不入韵"
        << "下平六麻"
        << "合律（第1句平平仄平仄；第5句平平仄平仄）";
    // 天 (下平一先) for 關 (上平十五删): the first clause borrows a neighbouring group.
    QTest::newRow("七绝, 首句邻韵")
        << "秦時明月漢時天，萬里長征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "七言绝句"
        << "平起首句入韵"
        << "上平十五删"
        << "合律（首句用邻韵下平一先）";
}

void TestVerseCheck::regular()
{
    QFETCH(QString, text);
    QFETCH(QString, form);
    QFETCH(QString, pattern);
    QFETCH(QString, group);
    QFETCH(QString, result);

    const PoemProsody p = checked(text);
    QCOMPARE(p.check().text(), result);
    QVERIFY(p.check().regular());
    QCOMPARE(p.check().form, form);
    QCOMPARE(p.check().pattern, pattern);
    QCOMPARE(p.check().group, group);
    QCOMPARE(departed(p), QString());
}

// Each a regular poem with one or two characters changed, or a poem known to depart.
void TestVerseCheck::departures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("marked");

    QTest::newRow("wrong tone and 失对: 雲 for 日")
        << "白雲依山盡，黃河入海流。\n欲窮千里目，更上一層樓。"
        << "不合近体格律：第1句第2字应仄；第2句第2字失对"
        << "雲河";
    QTest::newRow("孤平: 白 for 黃 at a free place")
        << "白日依山盡，白河入海流。\n欲窮千里目，更上一層樓。"
        << "不合近体格律：第2句孤平"
        << "白";
    QTest::newRow("三平尾: 千 for 一 at a free place")
        << "白日依山盡，黃河入海流。\n欲窮千里目，更上千層樓。"
        << "不合近体格律：第4句三平尾"
        << "千";
    // 王维's 渭城曲 keeps each couplet and breaks the adhesion between them: the pattern
    // that fits its second couplet leaves the first out of step (輕 reads either way).
    QTest::newRow("失粘: 渭城曲")
        << "渭城朝雨浥輕塵，客舍青青柳色新。\n勸君更盡一杯酒，西出陽關無故人。"
        << "不合近体格律：第1句第2字应仄；第1句第4字应平；"
           "第2句第2字应平；第2句第4字应仄；第2句第6字应平；第3句失粘"
        << "城雨舍青色君";
    QTest::newRow("出韵: 臺 for 樓") << "白日依山盡，黃河入海流。\n欲窮千里目，更上一層臺。"
                                     << "不合近体格律：第4句出韵（不在下平十一尤）"
                                     << "臺";
    QTest::newRow("first clause out of group: 東 for 關")
        << "秦時明月漢時東，萬里長征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "不合近体格律：第1句出韵（不在上平十五删）"
        << "東";
}

void TestVerseCheck::departures()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QString, marked);

    const PoemProsody p = checked(text);
    QCOMPARE(p.check().text(), result);
    QVERIFY(p.check().applies);
    QVERIFY(!p.check().regular());
    QCOMPARE(departed(p), marked);
}

void TestVerseCheck::notRegulated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("genre");

    QTest::newRow("six clauses") << "白日依山盡，黃河入海流。\n欲窮千里目，更上一層樓。\n"
                                    "白日依山盡，黃河入海流。"
                                 << int(PoemProsody::Genre::Shi);
    QTest::newRow("mixed lengths")
        << "白日依山盡，黃河入海流。\n欲窮千里目，更上一層高樓。" << int(PoemProsody::Genre::Shi);
    QTest::newRow("four characters")
        << "关关雎鸠，在河之洲。\n窈窕淑女，君子好逑。" << int(PoemProsody::Genre::Shi);
    // 生查子 has the shape of a 五律, and is a 词.
    QTest::newRow("词 生查子") << "去年元夜时，花市灯如昼。\n月上柳梢头，人约黄昏后。\n"
                                  "今年元夜时，月与灯依旧。\n不见去年人，泪湿春衫袖。"
                               << int(PoemProsody::Genre::CiQu);
}

void TestVerseCheck::notRegulated()
{
    QFETCH(QString, text);
    QFETCH(int, genre);

    const PoemProsody p = PoemProsody::of(text, {}, PoemProsody::Genre(genre),
                                          ToneTable::standard(), RhymeBook::standard());
    QVERIFY(!p.check().applies);
    QCOMPARE(p.check().text(), QString());
    QVERIFY(!p.marks().isEmpty());
    QCOMPARE(departed(p), QString());
}

QTEST_GUILESS_MAIN(TestVerseCheck)
#include "tst_versecheck.moc"
