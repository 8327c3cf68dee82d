// The check of regulated verse on real and altered poems, with the committed readings and
// rhyme groups and no tonal pattern of their own: the readings alone decide. The rows
// compare the verdict and what it names (the licences, or the departures).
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
    void ancient_data();
    void ancient();
    void line_data();
    void line();
    void slotTone();
    void rhymeBook_data();
    void rhymeBook();
};

using Verdict = FormCheck::Verdict;
Q_DECLARE_METATYPE(FormCheck::Verdict)

void TestVerseCheck::regular_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("group");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("licences");

    QTest::newRow("五绝 登鹳雀楼") << dengGuanQue << "五言绝句"
                                   << "仄起首句不入韵"
                                   << "下平十一尤" << Verdict::Regular << "";
    QTest::newRow("七绝 出塞")
        << "秦時明月漢時關，萬里長征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "七言绝句"
        << "平起首句入韵"
        << "上平十五删" << Verdict::Regular << "";
    QTest::newRow("五律 春望") << chunWang << "五言律诗"
                               << "仄起首句不入韵"
                               << "下平十二侵" << Verdict::Regular << "";
    QTest::newRow("七律 登高")
        << "風急天高猿嘯哀，渚清沙白鳥飛回。\n無邊落木蕭蕭下，不盡長江滾滾來。\n"
           "萬里悲秋常作客，百年多病獨登臺。\n艱難苦恨繁霜鬢，潦倒新停濁酒杯。"
        << "七言律诗"
        << "仄起首句入韵"
        << "上平十灰" << Verdict::Regular << "";
    // 遙憐小兒女 and 何時倚虛幌: 平平仄平仄 in place of 平平平仄仄.
    QTest::newRow("五律 月夜, 平平仄平仄")
        << "今夜鄜州月，閨中只獨看。\n遙憐小兒女，未解憶長安。\n"
           "香霧雲鬟濕，清輝玉臂寒。\n何時倚虛幌，雙照淚痕乾。"
        << "五言律诗"
        << "仄起首句不入韵"
        << "上平十四寒" << Verdict::Licensed << "第3句平平仄平仄；第7句平平仄平仄";
    // 仄平平仄平 makes up for the lone level character, and is no 孤平: 孤平拗救.
    QTest::newRow("孤平 made up for") << "白日依山盡，白河流海流。\n欲窮千里目，更上一層樓。"
                                      << "五言绝句"
                                      << "仄起首句不入韵"
                                      << "下平十一尤" << Verdict::Licensed << "第2句孤平拗救";
    // 天 (下平一先) for 關 (上平十五删): the first clause borrows a neighbouring group.
    QTest::newRow("七绝, 首句邻韵")
        << "秦時明月漢時天，萬里長征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "七言绝句"
        << "平起首句入韵"
        << "上平十五删" << Verdict::Licensed << "首句用邻韵下平一先";
    // 杜甫 奉济驿重送严公: 遠送從此別 仄仄平仄仄, made up for by 青山空復情's level 空.
    QTest::newRow("对句相救, 五律 奉济驿重送严公")
        << "遠送從此別，青山空復情。\n幾時杯重把，昨夜月同行。\n"
           "列郡謳歌惜，三朝出入榮。\n江村獨歸處，寂寞養殘生。"
        << "五言律诗"
        << "仄起首句不入韵"
        << "下平八庚" << Verdict::Licensed << "第1句拗，第2句救；第7句平平仄平仄";
    // 3rd and 4th both oblique (仄仄仄仄仄), a level 3rd in the next clause.
    QTest::newRow("对句相救, 3rd and 4th oblique")
        << "白日落嶺盡，黃河臨海流。\n欲窮千里目，更上一層樓。"
        << "五言绝句"
        << "仄起首句不入韵"
        << "下平十一尤" << Verdict::Licensed << "第1句拗，第2句救";
    // 七言: the 5th and 6th oblique (日落閣), the next clause's 5th level (風).
    QTest::newRow("对句相救, 七言")
        << "一上高城萬里愁，蒹葭楊柳似汀洲。\n溪雲初起日落閣，山雨欲來風滿樓。\n"
           "鳥下綠蕪秦苑夕，蟬鳴黃葉漢宮秋。\n行人莫問當年事，故國東來渭水流。"
        << "七言律诗"
        << "仄起首句入韵"
        << "下平十一尤" << Verdict::Licensed << "第3句拗，第4句救";
    // 白居易 赋得古原草送别: 野火燒不盡, 不 oblique within a clause, made up for by 吹.
    QTest::newRow("对句相救, 五律 赋得古原草送别")
        << "離離原上草，一歲一枯榮。\n野火燒不盡，春風吹又生。\n"
           "遠芳侵古道，晴翠接荒城。\n又送王孫去，萋萋滿別情。"
        << "五言律诗"
        << "平起首句不入韵"
        << "下平八庚" << Verdict::Licensed << "第3句拗，第4句救";
    // 李瀚 留題座主和凝舊閣: 不 at a clause's end, the question particle, rhymes in 尤.
    QTest::newRow("不 rhyming at a clause's end")
        << "座主登庸歸鳳闕，門生批詔立鰲頭。\n玉堂舊閣多珍玩，可作西齋潤筆不。"
        << "七言绝句"
        << "仄起首句不入韵"
        << "下平十一尤" << Verdict::Regular << "";
    // 李商隐 隋宫: 涯 rhymes in 麻, as the rhyme additions admit it.
    QTest::newRow("涯 in 麻, 七律 隋宫")
        << "紫泉宮殿鎖煙霞，欲取蕪城作帝家。\n玉璽不緣歸日角，錦帆應是到天涯。\n"
           "於今腐草無螢火，終古垂楊有暮鴉。\n地下若逢陳後主，豈宜重問後庭花。"
        << "七言律诗"
        << "平起首句入韵"
        << "下平六麻" << Verdict::Regular << "";
    // 许浑 咸阳城东楼: 溪雲初起日沈閣 (5th oblique, 6th level), 山雨欲來風滿樓's level 風.
    QTest::newRow("半拗 made up for, 七律 咸阳城东楼")
        << "一上高城萬里愁，蒹葭楊柳似汀洲。\n溪雲初起日沈閣，山雨欲來風滿樓。\n"
           "鳥下綠蕪秦苑夕，蟬鳴黃葉漢宮秋。\n行人莫問當年事，故國東來渭水流。"
        << "七言律诗"
        << "仄起首句入韵"
        << "下平十一尤" << Verdict::Licensed << "第3句半拗，第4句救";
    QTest::newRow("半拗 alone") << "白日落山盡，黃河入海流。\n欲窮千里目，更上一層樓。"
                                << "五言绝句"
                                << "仄起首句不入韵"
                                << "下平十一尤" << Verdict::Licensed << "第1句半拗";
    // 七言 仄仄仄平平仄平: the 3rd oblique, made up for by a level 5th.
    QTest::newRow("孤平拗救, 七言")
        << "秦時明月漢時關，萬里遠征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "七言绝句"
        << "平起首句入韵"
        << "上平十五删" << Verdict::Licensed << "第2句孤平拗救";
    // 孟浩然 望洞庭湖赠张丞相: 八月湖水平, 仄仄平仄平 for 仄仄仄平平.
    QTest::newRow("首句仄仄平仄平, 望洞庭湖")
        << "八月湖水平，涵虛混太清。\n氣蒸雲夢澤，波撼岳陽城。\n"
           "欲濟無舟楫，端居恥聖明。\n坐觀垂釣者，徒有羨魚情。"
        << "五言律诗"
        << "仄起首句入韵"
        << "下平八庚" << Verdict::Licensed << "第1句仄仄平仄平";
    // 仄韵: the level patterns with each couplet's clauses exchanged.
    QTest::newRow("仄韵 五绝") << "落日照平川，青山千里遠。\n孤舟泛碧波，老樹臨江晚。"
                               << "五言绝句"
                               << "仄起首句不入韵"
                               << "上声十三阮" << Verdict::ObliqueRhymed << "";
    // 萬 (去声十四愿) with 晚 (上声十三阮): 上 and 去 of one rhyme share it.
    QTest::newRow("仄韵, 上 and 去") << "落日照平川，青山千里萬。\n孤舟泛碧波，老樹臨江晚。"
                                     << "五言绝句"
                                     << "仄起首句不入韵"
                                     << "去声十四愿" << Verdict::ObliqueRhymed << "";
}

void TestVerseCheck::regular()
{
    QFETCH(QString, text);
    QFETCH(QString, form);
    QFETCH(QString, pattern);
    QFETCH(QString, group);
    QFETCH(Verdict, verdict);
    QFETCH(QString, licences);

    const PoemProsody p = checked(text);
    QCOMPARE(p.check().verdict, verdict);
    QCOMPARE(p.check().findings(), licences);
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
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("marked");

    // The 失对 is the wrong tone's: one character, both rules.
    QTest::newRow("wrong tone and 失对: 雲 for 日")
        << "白雲依山盡，黃河入海流。\n欲窮千里目，更上一層樓。"
        << "第1句第2字应仄（失对）"
        << "雲";
    QTest::newRow("孤平: 白 for 黃 at a free place")
        << "白日依山盡，白河入海流。\n欲窮千里目，更上一層樓。"
        << "第2句孤平"
        << "白";
    QTest::newRow("三平尾: 千 for 一 at a free place")
        << "白日依山盡，黃河入海流。\n欲窮千里目，更上千層樓。"
        << "第4句三平尾"
        << "千";
    // 王维's 渭城曲 keeps each couplet and breaks the adhesion between them: the pattern
    // that fits its second couplet leaves the first out of step (輕 reads either way).
    QTest::newRow("失粘: 渭城曲")
        << "渭城朝雨浥輕塵，客舍青青柳色新。\n勸君更盡一杯酒，西出陽關無故人。"
        << "第1句第2字应仄；第1句第4字应平；"
           "第2句第2字应平（失粘）；第2句第4字应仄；第2句第6字应平"
        << "城雨舍青色";
    QTest::newRow("出韵: 臺 for 樓") << "白日依山盡，黃河入海流。\n欲窮千里目，更上一層臺。"
                                     << "第4句出韵（不在下平十一尤）"
                                     << "臺";
    QTest::newRow("first clause out of group: 東 for 關")
        << "秦時明月漢時東，萬里長征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "第1句出韵（不在上平十五删）"
        << "東";
    // 故人具雞黍, 仄平仄平仄: 平平仄平仄 wants its 1st level (王力, 诗词格律).
    QTest::newRow("五律 过故人庄, 仄平仄平仄")
        << "故人具雞黍，邀我至田家。\n綠樹村邊合，青山郭外斜。\n"
           "開軒面場圃，把酒話桑麻。\n待到重陽日，還來就菊花。"
        << "第1句第4字应仄（失对）"
        << "雞";
    // A remedy not taken: 嶺 oblique, and 黃河入海流's 3rd oblique too.
    QTest::newRow("拗 not made up for") << "白日依嶺盡，黃河入海流。\n欲窮千里目，更上一層樓。"
                                        << "第1句第4字应平（失对）"
                                        << "嶺";
    QTest::newRow("孤平, 七言")
        << "秦時明月漢時關，萬里遠征客未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "第2句孤平"
        << "遠";
    // 崔顥 黃鶴樓: 黃鶴一去不復返, six oblique characters; its first couplet reads as 对句相救.
    QTest::newRow("黄鹤楼")
        << "昔人已乘黃鶴去，此地空餘黃鶴樓。\n黃鶴一去不復返，白雲千載空悠悠。\n"
           "晴川歷歷漢陽樹，芳草萋萋鸚鵡洲。\n日暮鄉關何處是，煙波江上使人愁。"
        << "第3句第4字应平（失对）"
        << "去";
    // 八月湖水平's licence is the first clause's alone.
    QTest::newRow("仄仄平仄平 not first") << "白日依山盡，黃河入海流。\n欲窮千里目，更上湖水樓。"
                                          << "第4句第4字应平（失对）"
                                          << "水";
}

void TestVerseCheck::departures()
{
    QFETCH(QString, text);
    QFETCH(QString, found);
    QFETCH(QString, marked);

    const PoemProsody p = checked(text);
    QCOMPARE(p.check().verdict, Verdict::Irregular);
    QCOMPARE(p.check().findings(), found);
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
    QCOMPARE(p.check().verdict, Verdict::None);
    QCOMPARE(p.check().text(), QString());
    QVERIFY(!p.marks().isEmpty());
    QCOMPARE(departed(p), QString());
}

// Of regulated shape and not meant to keep the pattern: named, its departures in the
// tip, none marked, its rhymes marked.
void TestVerseCheck::ancient_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("rhymes");

    // 仄韵, the couplets out of step (失粘).
    QTest::newRow("春晓") << "春眠不覺曉，處處聞啼鳥。\n夜來風雨聲，花落知多少。"
                          << "古绝（不拘平仄）"
                          << "曉鳥少";
    QTest::newRow("江雪") << "千山鳥飛絕，萬徑人蹤滅。\n孤舟蓑笠翁，獨釣寒江雪。"
                          << "古绝（不拘平仄）"
                          << "絕滅雪";
    QTest::newRow("悯农") << "鋤禾日當午，汗滴禾下土。\n誰知盤中餐，粒粒皆辛苦。"
                          << "古绝（不拘平仄）"
                          << "午土苦";
    // Level, and more than a quarter of the fixed positions off the pattern.
    QTest::newRow("静夜思") << "牀前看月光，疑是地上霜。\n舉頭望山月，低頭思故鄉。"
                            << "古绝（不拘平仄）"
                            << "光霜鄉";
    // 上 (晚) and 入 (雪) are not one rhyme.
    QTest::newRow("仄韵, 上 and 入") << "落日照平川，青山千里雪。\n孤舟泛碧波，老樹臨江晚。"
                                     << "古绝（不拘平仄）"
                                     << "雪晚";
    // A 仄韵 quatrain out of the pattern at one place is by custom a 古绝.
    QTest::newRow("仄韵, one departure") << "落日照平川，青草千里遠。\n孤舟泛碧波，老樹臨江晚。"
                                         << "古绝（不拘平仄）"
                                         << "遠晚";
}

void TestVerseCheck::ancient()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, rhymes);

    const PoemProsody p = checked(text);
    QCOMPARE(p.check().verdict, Verdict::Ancient);
    QVERIFY(!p.check().regular());
    QCOMPARE(p.check().text(), line);
    QVERIFY(!p.check().departures.isEmpty());
    QCOMPARE(p.check().tip(), QStringLiteral("不合近体格律：") + p.check().findings());
    QCOMPARE(departed(p), QString());
    QString rhymed;
    for (const CharMark &m : p.marks())
        if (m.rhyme)
            rhymed += QString::fromUcs4(&m.character, 1);
    QCOMPARE(rhymed, rhymes);
}

void TestVerseCheck::line_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    QTest::newRow("合律") << chunWang << "合律 · 五言律诗 · 仄起首句不入韵 · 下平十二侵";
    QTest::newRow("licence") << "欲窮千里目，更上一層樓。\n白日落嶺盡，黃河臨海流。"
                             << "合律（第3句拗，第4句救） · 五言绝句 · 平起首句不入韵 · 下平十一尤";
    QTest::newRow("仄韵") << "落日照平川，青山千里遠。\n孤舟泛碧波，老樹臨江晚。"
                          << "合律（仄韵） · 五言绝句 · 仄起首句不入韵 · 上声十三阮";
    QTest::newRow("不合") << "白雲依山盡，黃河入海流。\n欲窮千里目，更上一層樓。"
                          << "不合近体格律：第1句第2字应仄（失对） · 五言绝句 · "
                             "仄起首句不入韵 · 下平十一尤";
}

void TestVerseCheck::line()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(checked(text).check().text(), line);
    QCOMPARE(checked(text).check().tip(), QString());
}

// The pattern chosen, a two-reading character in a fixed slot takes its tone; in a free
// one it keeps both.
void TestVerseCheck::slotTone()
{
    const PoemProsody p =
        checked(QStringLiteral("今夜鄜州月，閨中只獨看。\n遙憐小兒女，未解憶長安。\n"
                               "香霧雲鬟濕，清輝玉臂寒。\n何時倚虛幌，雙照淚痕乾。"));
    QVERIFY(p.check().regular());
    bool seen = false;
    for (const CharMark &m : p.marks())
        if (m.character == U'看') {
            QCOMPARE(m.tone, Tone::Level);
            QCOMPARE(m.source, CharMark::Source::Slot);
            seen = true;
        }
    QVERIFY(seen);
    const PoemProsody free =
        checked(QStringLiteral("欲窮千里目，更上一層樓。\n白日依山盡，黃河入海流。"));
    for (const CharMark &m : free.marks())
        if (m.character == U'更')
            QCOMPARE(m.tone, Tone::Both);
}

void TestVerseCheck::rhymeBook_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("one group") << "上声十七筱"
                               << "上声十七筱" << true;
    QTest::newRow("上 and 去 of 萧") << "上声十七筱"
                                     << "去声十八啸" << true;
    QTest::newRow("去 and 上 of 东") << "去声一送"
                                     << "上声一董" << true;
    // 去声九泰 has no 上声: 上声九蟹 goes with 去声十卦.
    QTest::newRow("上 and 去 of 佳") << "上声九蟹"
                                     << "去声十卦" << true;
    QTest::newRow("泰") << "上声九蟹"
                        << "去声九泰" << false;
    QTest::newRow("上 and 入") << "上声一董"
                               << "入声一屋" << false;
    QTest::newRow("two 上声") << "上声一董"
                              << "上声二肿" << false;
    QTest::newRow("level") << "上平一东"
                           << "去声一送" << false;
}

void TestVerseCheck::rhymeBook()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(RhymeBook::standard().sameRhyme(a, b), same);
    QCOMPARE(RhymeBook::standard().sameRhyme(b, a), same);
    // The additions: 涯 in 麻, beside its own groups.
    QCOMPARE(RhymeBook::standard().additionsOf(U'涯'), QStringList{QStringLiteral("下平六麻")});
    QVERIFY(RhymeBook::standard()
                .levelGroupsOf(U'涯', ToneTable::standard().readings(U'涯'))
                .contains(QStringLiteral("下平六麻")));
    QVERIFY(RhymeBook::standard().additionsOf(U'東').isEmpty());
}

QTEST_GUILESS_MAIN(TestVerseCheck)
#include "tst_versecheck.moc"
