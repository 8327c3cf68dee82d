// 中华新韵: the 韵 of the modern readings by their finals, their tones (no 入声), the words
// that fix a reading, a poem checked by both rhyme books, and the collection's shares of a
// form's slots and of a group's rhymes.
#include "prosody/FormShares.h"
#include "prosody/PoemProsody.h"
#include "prosody/ReadingTip.h"
#include "prosody/RhymeBook.h"
#include "prosody/RhymeShares.h"
#include "prosody/ShareCounter.h"
#include "prosody/ToneTable.h"

#include <QtTest>

namespace {

// Runs single characters and whole poems through two rhyme systems, 平水韵 and 中华新韵, and compares
// readings, groups, verdicts and tips with known answers. A poem becomes a PoemProsody built from
// a tone table and the rhyme book that goes with it; its marks describe single characters and its
// check the form as a whole. The share tables are tested on small fixtures with countable numbers,
// then on the committed data, and last on rows that ShareCounter makes from poems. The two texts
// here differ in one character, 层 or 级, on which the two systems disagree.
const char *const dengGuanQue = "白日依山尽，黄河入海流。\n欲穷千里目，更上一层楼。";
// 级 (居立切, 入声) in the 4th slot of 仄仄仄平平, which asks for a level tone: jí is level.
const char *const yiJi = "白日依山尽，黄河入海流。\n欲穷千里目，更上一级楼。";

// Tone table and rhyme book must come from the same system, since the book looks up the headings
// which the table's readings carry. This helper and byXinyun() keep the pairs together.
PoemProsody byPingshui(const QString &text)
{
    return PoemProsody::of(text, {}, PoemProsody::Genre::Shi, ToneTable::standard(),
                           RhymeBook::standard());
}

PoemProsody byXinyun(const QString &text)
{
    return PoemProsody::of(text, {}, PoemProsody::Genre::Shi, ToneTable::xinyun(),
                           RhymeBook::xinyun());
}

// The offset counts every character of the text, punctuation and line breaks included. The mark
// returned belongs to p, so p has to outlive its use: tip() keeps each PoemProsody in a variable,
// and words() reads the tone within the same expression.
const CharMark &markOf(const PoemProsody &p, int offset)
{
    for (const CharMark &m : p.marks())
        if (m.offset == offset)
            return m;
    // Static, because the function returns a reference and a local mark would be gone by then. An
    // offset with no mark gets this default one.
    static const CharMark none;
    return none;
}

} // namespace

// Makes Tone usable as a column type in addColumn and QFETCH. The macro has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(Tone)

class TestXinyun : public QObject
{
    Q_OBJECT

private slots:
    void groups();
    void finals_data();
    void finals();
    void tones_data();
    void tones();
    void words_data();
    void words();
    void tip();
    void bothBooks();
    void formShares();
    void rhymeShares();
    void counted();
};

void TestXinyun::groups()
{
    // The comparison covers the order as well as the names, so groups() must list the fourteen
    // from 一麻 to 十四姑.
    QCOMPARE(RhymeBook::xinyun().groups(),
             QStringList({"一麻", "二波", "三皆", "四开", "五微", "六豪", "七尤", "八寒", "九文",
                          "十唐", "十一庚", "十二齐", "十三支", "十四姑"}));
    // No 韵 neighbours another, and none is a 平水韵 group.
    QVERIFY(!RhymeBook::xinyun().neighbours("一麻", "二波"));
    QVERIFY(RhymeBook::standard().groupOf("an1").isEmpty());
}

// Each row is named after the final and gives a character, the syllable picked among its readings,
// and the 韵 expected. Pinyin spelling hides some finals, so the rows include the shortened forms
// and the places where one letter stands for different sounds.
void TestXinyun::finals_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<QString>("yun");

    QTest::newRow("a") << "花"
                       << "huā"
                       << "一麻";
    QTest::newRow("ia") << "家"
                        << "jiā"
                        << "一麻";
    QTest::newRow("o") << "波"
                       << "bō"
                       << "二波";
    QTest::newRow("e") << "歌"
                       << "gē"
                       << "二波";
    QTest::newRow("uo") << "国"
                        << "guó"
                        << "二波";
    QTest::newRow("ie") << "街"
                        << "jiē"
                        << "三皆";
    QTest::newRow("üe") << "月"
                        << "yuè"
                        << "三皆";
    // After j, q and x the letter u is read ü, so xuě belongs with yuè in 三皆.
    QTest::newRow("üe after j q x") << "雪"
                                    << "xuě"
                                    << "三皆";
    QTest::newRow("ai") << "开"
                        << "kāi"
                        << "四开";
    QTest::newRow("uai") << "怀"
                         << "huái"
                         << "四开";
    QTest::newRow("ei") << "飞"
                        << "fēi"
                        << "五微";
    // The spelling drops the e of uei: guī rhymes with fēi in 五微, not with the words in i.
    QTest::newRow("uei as -ui") << "归"
                                << "guī"
                                << "五微";
    QTest::newRow("ao") << "高"
                        << "gāo"
                        << "六豪";
    QTest::newRow("iao") << "桥"
                         << "qiáo"
                         << "六豪";
    QTest::newRow("ou") << "楼"
                        << "lóu"
                        << "七尤";
    // Likewise iou loses its o in writing: liú goes with lóu in 七尤.
    QTest::newRow("iou as -iu") << "流"
                                << "liú"
                                << "七尤";
    QTest::newRow("an") << "山"
                        << "shān"
                        << "八寒";
    QTest::newRow("ian") << "天"
                         << "tiān"
                         << "八寒";
    QTest::newRow("uan") << "关"
                         << "guān"
                         << "八寒";
    QTest::newRow("üan") << "园"
                         << "yuán"
                         << "八寒";
    QTest::newRow("en") << "门"
                        << "mén"
                        << "九文";
    QTest::newRow("in") << "心"
                        << "xīn"
                        << "九文";
    // The final is uen, written -un, so chūn joins mén in 九文 and not the words in u.
    QTest::newRow("uen as -un") << "春"
                                << "chūn"
                                << "九文";
    // Here the letters un stand for ün, since y before u marks ü. It is the same group as chūn,
    // reached from another final.
    QTest::newRow("ün") << "云"
                        << "yún"
                        << "九文";
    QTest::newRow("ang") << "长"
                         << "cháng"
                         << "十唐";
    QTest::newRow("uang") << "光"
                          << "guāng"
                          << "十唐";
    QTest::newRow("eng") << "灯"
                         << "dēng"
                         << "十一庚";
    QTest::newRow("ing") << "明"
                         << "míng"
                         << "十一庚";
    // ong and iong have no group of their own but share 十一庚 with eng and ing.
    QTest::newRow("ong") << "东"
                         << "dōng"
                         << "十一庚";
    QTest::newRow("iong") << "穷"
                          << "qióng"
                          << "十一庚";
    QTest::newRow("ueng") << "翁"
                          << "wēng"
                          << "十一庚";
    QTest::newRow("i") << "衣"
                       << "yī"
                       << "十二齐";
    QTest::newRow("ü") << "鱼"
                       << "yú"
                       << "十二齐";
    QTest::newRow("ü written ü") << "女"
                                 << "nǚ"
                                 << "十二齐";
    // jū and hú are both spelled with u, yet jū has ü and falls in 十二齐, while hú below falls in
    // 十四姑. The consonant decides.
    QTest::newRow("ü written u after j") << "居"
                                         << "jū"
                                         << "十二齐";
    // er is filed with i and ü in 十二齐.
    QTest::newRow("er") << "儿"
                        << "ér"
                        << "十二齐";
    // After zh, ch, sh, r, z, c and s the letter i is a different vowel from the one in yī. These
    // seven syllables make up 十三支, so a lookup by the letter alone would put them in 十二齐.
    QTest::newRow("-i of zhi") << "知"
                               << "zhī"
                               << "十三支";
    QTest::newRow("-i of chi") << "池"
                               << "chí"
                               << "十三支";
    QTest::newRow("-i of shi") << "诗"
                               << "shī"
                               << "十三支";
    QTest::newRow("-i of ri") << "日"
                              << "rì"
                              << "十三支";
    QTest::newRow("-i of zi") << "子"
                              << "zǐ"
                              << "十三支";
    QTest::newRow("-i of ci") << "词"
                              << "cí"
                              << "十三支";
    QTest::newRow("-i of si") << "丝"
                              << "sī"
                              << "十三支";
    QTest::newRow("u") << "湖"
                       << "hú"
                       << "十四姑";
    QTest::newRow("u after sh") << "书"
                                << "shū"
                                << "十四姑";
}

void TestXinyun::finals()
{
    QFETCH(QString, character);
    QFETCH(QString, syllable);
    QFETCH(QString, yun);
    // Taken as a whole code point, not a QChar, so that a character outside the basic plane would
    // not be cut in half.
    const char32_t c = character.toUcs4().first();
    // Collects the group of each reading whose syllable matches. Expecting a list of exactly one
    // catches a missing reading as well as a duplicate, while other readings of the character,
    // such as zhǎng for 长, are passed over.
    QStringList found;
    for (const Reading &r : ToneTable::xinyun().readings(c, ToneTable::Script::Simplified))
        if (r.position == syllable)
            found << RhymeBook::xinyun().groupOf(r.heading);
    QCOMPARE(found, QStringList{yun});
}

// One character is judged by both tables, so each row shows where they part. 白 is level by its
// modern bái but oblique in 平水韵, where it is 入声.
void TestXinyun::tones_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<Tone>("xinyun");
    QTest::addColumn<Tone>("pingshui");

    // An old 入声 that Mandarin reads in the 1st or 2nd tone is level.
    QTest::newRow("白 bái") << "白" << Tone::Level << Tone::Oblique;
    QTest::newRow("国 guó") << "国" << Tone::Level << Tone::Oblique;
    QTest::newRow("竹 zhú") << "竹" << Tone::Level << Tone::Oblique;
    // One in the 3rd or 4th is oblique, as before.
    QTest::newRow("月 yuè") << "月" << Tone::Oblique << Tone::Oblique;
    // Level and oblique modern readings: either.
    QTest::newRow("看 kān kàn") << "看" << Tone::Both << Tone::Both;
    // 3rd and 4th tones are oblique; 思 sī alone in Mandarin, 平 and 去 in the 廣韻.
    QTest::newRow("马 mǎ") << "马" << Tone::Oblique << Tone::Oblique;
    QTest::newRow("思 sī") << "思" << Tone::Level << Tone::Both;
}

void TestXinyun::tones()
{
    QFETCH(QString, character);
    QFETCH(Tone, xinyun);
    QFETCH(Tone, pingshui);
    const char32_t c = character.toUcs4().first();
    QCOMPARE(ToneTable::xinyun().tone(c, ToneTable::Script::Simplified), xinyun);
    QCOMPARE(ToneTable::standard().tone(c, ToneTable::Script::Simplified), pingshui);
    // Beyond the tone as a whole, no single reading in the modern table may carry 入, as Mandarin
    // has no such tone.
    for (const Reading &r : ToneTable::xinyun().readings(c, ToneTable::Script::Simplified))
        QVERIFY2(r.tone != QChar(u'入'), qPrintable(r.position));
}

void TestXinyun::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Tone>("tone");

    // A word of pinyin/data/words.tsv decides between the readings (长安 cháng); elsewhere
    // both stand (长 cháng zhǎng).
    QTest::newRow("长安") << "西望长安不见家" << 2 << Tone::Level;
    QTest::newRow("长 elsewhere") << "千里长堤柳色新" << 2 << Tone::Both;
    // The rule is found in traditional text too, though the caller never says which script the
    // text is in.
    QTest::newRow("長安 traditional") << "西望長安不見家" << 2 << Tone::Level;
    // A reading only a word gives (骑 jì) is kept to it.
    QTest::newRow("一骑") << "一骑红尘妃子笑" << 1 << Tone::Oblique;
    // Level and not Both, although the table also knows jì: a reading kept to certain words does
    // not make the character ambiguous elsewhere.
    QTest::newRow("骑 elsewhere") << "骑马出门三十里" << 0 << Tone::Level;
}

void TestXinyun::words()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(Tone, tone);
    QCOMPARE(markOf(byXinyun(text), offset).tone, tone);
}

void TestXinyun::tip()
{
    const PoemProsody p = byXinyun("西望长安不见家");
    const CharMark &chang = markOf(p, 2);
    // Names what settled the reading. The tip then has to give that reason in its last line.
    QCOMPARE(chang.source, CharMark::Source::WordRule);
    // The reading in use comes first, the rejected one follows with 此处不取, and the last line names
    // the word that decided.
    QCOMPARE(
        ReadingTip::of(chang, RhymeBook::xinyun()),
        QString("cháng · 平声 · 十唐\nzhǎng · 上声 · 十唐（此处不取）\n在“长安”中读cháng，平声"));
    const PoemProsody riding = byXinyun("骑马出门三十里");
    const CharMark &qi = markOf(riding, 0);
    const QStringList lines = ReadingTip::of(qi, RhymeBook::xinyun()).split('\n');
    // Checked before the lines are read, because at() must not be given an index past the end; a
    // failed QCOMPARE leaves the function here.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QString("qí · 平声 · 十二齐"));
    QCOMPARE(lines.at(1), QString("jì · 去声 · 十二齐（此处不取）"));
    // Only the start and the end are fixed, so the list of words that use jì can grow without
    // changing this test.
    QVERIFY2(lines.at(2).startsWith("jì只用于“一骑”、“千骑”"), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(2).endsWith("此处不取，平声"), qPrintable(lines.at(2)));
}

void TestXinyun::bothBooks()
{
    // 登鹳雀楼 keeps its form in either book.
    QCOMPARE(byPingshui(dengGuanQue).check().verdict, FormCheck::Verdict::Regular);
    QCOMPARE(byXinyun(dengGuanQue).check().verdict, FormCheck::Verdict::Regular);
    // The rhymes are 流 and 楼, liú and lóu, both in 七尤.
    QCOMPARE(byXinyun(dengGuanQue).check().group, QString("七尤"));

    // 级 is 入声 in 平水韵: the 4th of the last clause departs; jí is level in 中华新韵.
    const PoemProsody old = byPingshui(yiJi);
    QCOMPARE(old.check().verdict, FormCheck::Verdict::Irregular);
    // Offset 22 is 级: the first line takes 0 to 11 with its punctuation, the line break is 12, the
    // third clause and its comma 13 to 18, and the last clause starts at 19.
    QVERIFY(markOf(old, 22).departure);
    const PoemProsody modern = byXinyun(yiJi);
    QCOMPARE(modern.check().verdict, FormCheck::Verdict::Regular);
    QCOMPARE(modern.check().text(), QString("合律 · 五言绝句 · 仄起首句不入韵 · 七尤"));
    QVERIFY(!markOf(modern, 22).departure);
    QCOMPARE(markOf(modern, 22).tone, Tone::Level);
}

void TestXinyun::formShares()
{
    // The columns are form, pattern, level or oblique rhyme, number of poems, clause, character,
    // and how many poems have a level or an oblique tone there. Clause and character count from 1
    // here but from 0 in slot() and tip().
    const FormShares shares("# fixture\n"
                            "五绝\t仄起首句不入韵\t平\t10\t4\t4\t9\t1\n"
                            "五绝\t仄起首句不入韵\t平\t10\t4\t3\t4\t6\n"
                            "五绝\t仄起首句不入韵\t仄\t3\t4\t4\t0\t3\n");
    // Supplies the form and pattern under which the tips look up their rows, and tells which slots
    // depart.
    const FormCheck check = byPingshui(yiJi).check();
    // The 4th slot of the last clause asks for level: the departure is oblique.
    QCOMPARE(shares.tip(check, 3, 3), QString("唐宋五绝仄起首句不入韵者10首，第4句第4字用仄者10%"));
    // At a free slot, the level share.
    QCOMPARE(shares.tip(check, 3, 2), QString("唐宋五绝仄起首句不入韵者10首，第4句第3字用平者40%"));
    // The fixture has no row for the first clause, so there is no tip rather than a share of 0%.
    QCOMPARE(shares.tip(check, 0, 0), QString());
    // A check with no form found has nothing to look up.
    QCOMPARE(shares.tip(FormCheck(), 3, 3), QString());
    // The true asks for poems rhymed in an oblique tone, which is the fixture's third row: 3
    // poems, none level, 3 oblique. With false the same slot would give the row of 10.
    const FormShares::Slot s = shares.slot("五绝", "仄起首句不入韵", true, 3, 3);
    QCOMPARE(s.poems, 3);
    QCOMPARE(s.oblique, 3);
    QCOMPARE(FormShares::shortForm("七言律诗"), QString("七律"));

    // The committed table holds every slot of the four forms' level-rhymed patterns.
    const FormShares &standard = FormShares::standard();
    for (const char *form : {"五绝", "七绝", "五律", "七律"})
        QVERIFY2(standard.slot(form, "平起首句入韵", false, 0, 0).poems > 0, form);
}

void TestXinyun::rhymeShares()
{
    // The rows are out of order on purpose, 5, 7, 3, so that commonest() has to sort by count and
    // cannot simply follow the text.
    const RhymeShares shares("# fixture\n"
                             "平水韵\t下平十一尤\t流\t5\n"
                             "平水韵\t下平十一尤\t樓\t7\n"
                             "平水韵\t下平十一尤\t秋\t3\n"
                             "中华新韵\t七尤\t流\t2\n");
    QCOMPARE(shares.commonest("下平十一尤", 2), QStringList({"樓", "流"}));
    // Asking for more than there are gives what there is.
    QCOMPARE(shares.commonest("下平十一尤", 9), QStringList({"樓", "流", "秋"}));
    QCOMPARE(shares.commonest("七尤", 3), QStringList{"流"});
    // A group with no rows gives an empty list.
    QCOMPARE(shares.commonest("上平一东", 3), QStringList());
    QCOMPARE(shares.count("下平十一尤", "秋"), 3);

    // The committed table has every group of 中华新韵 and every level group of 平水韵.
    for (const QString &g : RhymeBook::xinyun().groups())
        QVERIFY2(RhymeShares::standard().commonest(g, 3).size() == 3, qPrintable(g));
    // Groups named in this way belong to 词林正韵, the book that counted() also feeds with 第十二部.
    QCOMPARE(RhymeShares::standard().commonest("第一部", 1).size(), 1);
    // The level groups are those left once 上声, 去声 and 入声 are set aside. Both characters of the
    // prefix matter, since the names of level groups can begin with 上平.
    for (const QString &g : RhymeBook::standard().groups())
        if (!g.startsWith("上声") && !g.startsWith("去声") && !g.startsWith("入声"))
            QVERIFY2(!RhymeShares::standard().commonest(g, 1).isEmpty(), qPrintable(g));
}

void TestXinyun::counted()
{
    ShareCounter counter;
    // The same poem is added twice and counts twice; nothing is merged by its text.
    counter.addShi(dengGuanQue);
    counter.addShi(dengGuanQue);
    counter.addShi(yiJi); // not regular by 平水韵: its slots do not count
    counter.addShi("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。");
    // Added by hand, because addShi() files its rhymes under the other two books only, as the last
    // line of this test shows.
    counter.addRhyme("词林正韵", "第十二部", U'流');
    QCOMPARE(counter.shiCount(), 4);
    // Only the two copies of 登鹳雀楼 are regular; the version with 级 and 静夜思 are not.
    QCOMPARE(counter.regularCount(), 2);

    const FormShares forms(counter.formRows());
    const FormShares::Slot first = forms.slot("五绝", "仄起首句不入韵", false, 0, 1);
    // Four poems were added, but the slots count only the regular ones, hence 2.
    QCOMPARE(first.poems, 2);
    QCOMPARE(first.oblique, 2); // 日
    QCOMPARE(first.level, 0);
    // 更 is 平 and 去: it counts for neither.
    const FormShares::Slot geng = forms.slot("五绝", "仄起首句不入韵", false, 3, 0);
    QCOMPARE(geng.level + geng.oblique, 0);

    const RhymeShares rhymes(counter.rhymeRows(10));
    // Rhymes count whether or not the form is regular: 楼 ends the two regular copies and the
    // version with 级, which makes 3.
    QCOMPARE(rhymes.count("下平十一尤", "楼"), 3);
    QCOMPARE(rhymes.count("下平十一尤", "流"), 3);
    // The same rhyme is filed a second time under its 中华新韵 group.
    QCOMPARE(rhymes.count("七尤", "楼"), 3);
    // 静夜思 rhymes 光 霜 乡 in 下平七阳 and in 十唐.
    QCOMPARE(rhymes.commonest("下平七阳", 5), QStringList({"乡", "光", "霜"}));
    // Each of the three rhymes occurs once, so count alone cannot order them; the order expected
    // is that of their code points.
    QCOMPARE(rhymes.commonest("十唐", 5), QStringList({"乡", "光", "霜"}));
    // 流 alone: the 楼 of the poems above did not reach this book.
    QCOMPARE(rhymes.commonest("第十二部", 5), QStringList{"流"});
}

// Nothing here draws, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestXinyun)
#include "tst_xinyun.moc"
