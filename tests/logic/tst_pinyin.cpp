/*
 * Checks which pinyin reading a Han character gets in a poem, why it was picked, and what its tip
 * says. Whole-poem tests pass the text through PoemProsody to a FormCheck, and PoemPinyin::of
 * turns text and check into a list of PinyinChoice, searched by character. Others skip the prosody
 * and hand PinyinChooser a list of wanted tones, so one slot can be changed while the words stay
 * the same. The tests share no state and can run in any order. Apart from the one that builds its
 * own small table, they depend on the default readings, so a change to that data can fail them
 * with the code untouched.
 */
#include "pinyin/PinyinChooser.h"
#include "pinyin/PinyinTip.h"
#include "pinyin/PoemPinyin.h"
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "prosody/ToneTable.h"
#include "text/PoemText.h"

#include <QTest>

class TestPinyin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs these two by name: the _data slot fills the rows, then chosen() runs once for
    // each row.
    void chosen_data();
    void chosen();
    void obliqueSlotKeepsTheCommonest();
    void freeSlotDecidesNothing();
    void fixtureTableOrder();
    void wordAgainstTheFormIsLeft();
    void noReadingNoPinyin();
    void ancientVerseKeepsNoPattern();
    void traditionalText();
    void rhymeReadingNotedOnly();
};

namespace {

// The poem is judged as Shi with the standard tone table and rhyme book. Just the check is kept; a
// test that needs the rhyme marks as well has to build the PoemProsody itself.
FormCheck checkOf(const QString &text)
{
    return PoemProsody::of(text, QString(), PoemProsody::Genre::Shi, ToneTable::standard(),
                           RhymeBook::standard())
        .check();
}

// The choice for the `n`-th occurrence of `character` in the text.
PinyinChoice choiceOf(const QList<PinyinChoice> &choices, QChar character, int n = 0)
{
    // n-- stands after the && and so counts down on matching characters alone. For the second 相, n
    // is 1: the first match leaves it at 0, the second returns.
    for (const PinyinChoice &c : choices)
        if (c.character == character.unicode() && n-- == 0)
            return c;
    // Too few occurrences give a default choice instead of a failure here.
    return {};
}

// Gives the reason as text, so the data rows can hold it in a string column and a failed
// comparison prints a word.
QString reasonName(PinyinChoice::Reason r)
{
    // With no default label, a compiler that checks enum switches can point out a newly added
    // reason that has no name here.
    switch (r) {
    case PinyinChoice::Reason::Form:
        return QStringLiteral("form");
    case PinyinChoice::Reason::Word:
        return QStringLiteral("word");
    case PinyinChoice::Reason::Frequency:
        return QStringLiteral("frequency");
    case PinyinChoice::Reason::None:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

void TestPinyin::chosen_data()
{
    QTest::addColumn<QString>("poem");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<QString>("reason");

    const QString baidi =
        QStringLiteral("朝辞白帝彩云间，千里江陵一日还。两岸猿声啼不住，轻舟已过万重山。");
    const QString lushan =
        QStringLiteral("日照香炉生紫烟，遥看瀑布挂前川。飞流直下三千尺，疑是银河落九天。");
    const QString home =
        QStringLiteral("少小离家老大回，乡音无改鬓毛衰。儿童相见不相识，笑问客从何处来。");
    // 白读 left out: 还 at the rhyme is huán, whatever the form.
    QTest::newRow("还 huán") << baidi << QStringLiteral("还") << 0 << QStringLiteral("huán")
                             << QStringLiteral("frequency");
    // 朝 opens its clause and the expected reason is the word 朝辞, not the form.
    QTest::newRow("朝辞 zhāo") << baidi << QStringLiteral("朝") << 0 << QStringLiteral("zhāo")
                               << QStringLiteral("word");
    // 重 is the sixth of seven characters, a slot where the form wants a level tone: chóng fits,
    // zhòng does not.
    QTest::newRow("万重山 chóng") << baidi << QStringLiteral("重") << 0 << QStringLiteral("chóng")
                                  << QStringLiteral("form");
    // At the rhyme: level, so jiān, not jiàn.
    QTest::newRow("间 jiān") << baidi << QStringLiteral("间") << 0 << QStringLiteral("jiān")
                             << QStringLiteral("form");
    QTest::newRow("遥看 kān") << lushan << QStringLiteral("看") << 0 << QStringLiteral("kān")
                              << QStringLiteral("form");
    QTest::newRow("相见 xiāng") << home << QStringLiteral("相") << 0 << QStringLiteral("xiāng")
                                << QStringLiteral("frequency");
    // Occurrences count from 0, so 1 is the 相 before 识, sixth in its clause; the row above takes
    // the one before 见.
    QTest::newRow("不相识 xiāng") << home << QStringLiteral("相") << 1 << QStringLiteral("xiāng")
                                  << QStringLiteral("frequency");
    QTest::newRow("少小 shào") << home << QStringLiteral("少") << 0 << QStringLiteral("shào")
                               << QStringLiteral("word");
}

void TestPinyin::chosen()
{
    QFETCH(QString, poem);
    QFETCH(QString, character);
    QFETCH(int, occurrence);
    QFETCH(QString, syllable);
    QFETCH(QString, reason);
    const FormCheck check = checkOf(poem);
    // An Ancient verdict must stop the row here: it yields no wanted tones, so the rows expecting
    // "form" could not be met.
    QVERIFY(check.regular() || check.verdict == FormCheck::Verdict::Irregular);
    const PinyinChoice c = choiceOf(PoemPinyin::of(poem, check), character.at(0), occurrence);
    QCOMPARE(c.syllable, syllable);
    QCOMPARE(reasonName(c.reason), reason);
}

void TestPinyin::obliqueSlotKeepsTheCommonest()
{
    // 看 in a level slot reads kān, with the 律读 and today's kàn in its tip; in an oblique
    // one, kàn.
    const QList<Clause> clause = PoemText::hanClauses(QStringLiteral("遥看瀑布挂前川"));
    // One tone for each character of the clause, in order; index 1 is 看. Both leaves a slot free.
    const QList<Tone> level{Tone::Both, Tone::Level, Tone::Both, Tone::Oblique,
                            Tone::Both, Tone::Level, Tone::Level};
    PinyinChoice kan = PinyinChooser().choose(clause, level).at(1);
    QCOMPARE(kan.syllable, QStringLiteral("kān"));
    QCOMPARE(kan.commonest, QStringLiteral("kàn"));
    QVERIFY(kan.formReading());
    QVERIFY(kan.polyphonic());
    QVERIFY(PinyinTip::of(kan).startsWith(QStringLiteral("律读：此处应平，今读 kàn")));
    QList<Tone> oblique = level;
    oblique[1] = Tone::Oblique;
    kan = PinyinChooser().choose(clause, oblique).at(1);
    QCOMPARE(kan.syllable, QStringLiteral("kàn"));
    // The reason is Form even though kàn is also the commonest reading. formReading() is narrower:
    // it holds for kān above, where the form departs from today's reading, and not here.
    QCOMPARE(kan.reason, PinyinChoice::Reason::Form);
    QVERIFY(!kan.formReading());
}

void TestPinyin::freeSlotDecidesNothing()
{
    const QList<Clause> clause = PoemText::hanClauses(QStringLiteral("看山"));
    // 看 has a free slot, so its two readings are decided by frequency, and the tip lists the
    // commoner first.
    const PinyinChoice kan = PinyinChooser().choose(clause, {Tone::Both, Tone::Level}).at(0);
    QCOMPARE(kan.syllable, QStringLiteral("kàn"));
    QCOMPARE(kan.reason, PinyinChoice::Reason::Frequency);
    QVERIFY(PinyinTip::of(kan).contains(QStringLiteral("多音：kàn、kān")));
}

void TestPinyin::fixtureTableOrder()
{
    // A table of its own: the 白读 first, then the form, then the word, then frequency.
    const PinyinTable table(QStringLiteral("# readings\n"
                                           "甲\tjiǎ\t10\t1\t仄\t\n"
                                           "甲\tjiā\t5\t0\t平\t\n"
                                           "甲\tjià\t90\t0\t仄\t\n"
                                           "乙\tyǐ\t3\t1\t仄\t\n"
                                           "乙\tyī\t1\t0\t平\t\n"),
                            QStringLiteral("甲\tjià\tjiǎ\tsource\n"),
                            QStringLiteral("乙甲\t乙\tyī\t平\twhy\n甲乙\t甲\tjiǎ\t仄\twhy\n"));
    const PinyinChooser chooser(table);
    // An empty wanted list sets no tone at all. The list may also be shorter than the text, as
    // with 乙甲 and a single tone below.
    const auto one = [&](const QString &text, const QList<Tone> &wanted, int at) {
        return chooser.choose(PoemText::hanClauses(text), wanted).at(at);
    };
    // jià is commoner, but a 白读.
    QCOMPARE(one(QStringLiteral("甲"), {}, 0).syllable, QStringLiteral("jiǎ"));
    // jiā has the lowest count, 5 against 10 and 90, but is the one level reading of 甲, so a level
    // slot must pick it.
    QCOMPARE(one(QStringLiteral("甲"), {Tone::Level}, 0).syllable, QStringLiteral("jiā"));
    QCOMPARE(one(QStringLiteral("甲"), {Tone::Level}, 0).reason, PinyinChoice::Reason::Form);
    // On its own count 乙 would be yǐ, 3 against 1; the word 乙甲 turns it to yī.
    QCOMPARE(one(QStringLiteral("乙甲"), {}, 0).syllable, QStringLiteral("yī"));
    QCOMPARE(one(QStringLiteral("乙甲"), {}, 0).reason, PinyinChoice::Reason::Word);
    // The form before the word.
    QCOMPARE(one(QStringLiteral("乙甲"), {Tone::Oblique}, 0).syllable, QStringLiteral("yǐ"));
    // The word's yī is level and cannot stand in an oblique slot, so yǐ is left and the reason
    // changes from Word to Form.
    QCOMPARE(one(QStringLiteral("乙甲"), {Tone::Oblique}, 0).reason, PinyinChoice::Reason::Form);
    // 丙 is missing from this table yet still has an entry, with an empty syllable and no reason.
    QCOMPARE(one(QStringLiteral("丙"), {}, 0).reason, PinyinChoice::Reason::None);
    QVERIFY(one(QStringLiteral("丙"), {}, 0).syllable.isEmpty());
}

void TestPinyin::wordAgainstTheFormIsLeft()
{
    // 一骑 jì is oblique: kept in an oblique slot, left in a level one.
    const QList<Clause> clause = PoemText::hanClauses(QStringLiteral("一骑红尘妃子笑"));
    PinyinChoice qi = PinyinChooser().choose(clause, {Tone::Both, Tone::Oblique}).at(1);
    QCOMPARE(qi.syllable, QStringLiteral("jì"));
    QCOMPARE(qi.reason, PinyinChoice::Reason::Word);
    // Same clause and word, with just the second tone changed: jì no longer fits, and the choice
    // goes to the level qí.
    qi = PinyinChooser().choose(clause, {Tone::Both, Tone::Level}).at(1);
    QCOMPARE(qi.syllable, QStringLiteral("qí"));
}

void TestPinyin::noReadingNoPinyin()
{
    const QList<PinyinChoice> c =
        PinyinChooser().choose(PoemText::hanClauses(QString::fromUcs4(U"\U0002FFFD山")), {});
    // The first character leaves no entry, so 山 is at index 0 though it comes second in the text.
    // An index into the choices is therefore not a position in the text.
    QCOMPARE(c.size(), 1);
    QCOMPARE(c.at(0).syllable, QStringLiteral("shān"));
}

void TestPinyin::ancientVerseKeepsNoPattern()
{
    const QString text = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");
    const FormCheck check = checkOf(text);
    QCOMPARE(check.verdict, FormCheck::Verdict::Ancient);
    // No pattern means no wanted tones, but the characters still get readings, as the two lines
    // below check.
    QVERIFY(PoemPinyin::wantedOf(check).isEmpty());
    const QList<PinyinChoice> c = PoemPinyin::of(text, check);
    QCOMPARE(choiceOf(c, u'望').syllable, QStringLiteral("wàng"));
    QCOMPARE(choiceOf(c, u'思').syllable, QStringLiteral("sī"));
}

void TestPinyin::traditionalText()
{
    const QString text =
        QStringLiteral("朝辭白帝彩雲間，千里江陵一日還。兩岸猿聲啼不住，輕舟已過萬重山。");
    // This is the poem of the first rows of chosen_data() in traditional characters; 朝, 還 and 重
    // must come out the same as there.
    const QList<PinyinChoice> c = PoemPinyin::of(text, checkOf(text));
    QCOMPARE(choiceOf(c, u'朝').syllable, QStringLiteral("zhāo"));
    QCOMPARE(choiceOf(c, u'還').syllable, QStringLiteral("huán"));
    QCOMPARE(choiceOf(c, u'重').syllable, QStringLiteral("chóng"));
    QCOMPARE(choiceOf(c, u'聲').syllable, QStringLiteral("shēng"));
}

void TestPinyin::rhymeReadingNotedOnly()
{
    // 叶音 only as a note: 斜 at the rhyme reads xié, its tip tells of xiá.
    const QString text =
        QStringLiteral("远上寒山石径斜，白云生处有人家。停车坐爱枫林晚，霜叶红于二月花。");
    const PoemProsody p = PoemProsody::of(text, QString(), PoemProsody::Genre::Shi,
                                          ToneTable::standard(), RhymeBook::standard());
    // The marks must come from the same analysis as the check, so checkOf(), which drops them, is
    // not used here.
    const PinyinChoice slant = choiceOf(PoemPinyin::of(text, p.check(), p.marks()), u'斜');
    QCOMPARE(slant.syllable, QStringLiteral("xié"));
    QCOMPARE(slant.rhymeReading, QStringLiteral("xiá"));
    QVERIFY(PinyinTip::of(slant).contains(QStringLiteral("叶音：押下平六麻时旧读 xiá")));
    // Not a rhyme: no note.
    const QString inside = QStringLiteral("斜阳");
    // An empty check and no marks tell of no rhyme, so 斜 must carry no old reading.
    QVERIFY(choiceOf(PoemPinyin::of(inside, FormCheck(), {}), u'斜').rhymeReading.isEmpty());
}

// No GUI application is started, which is enough for tests on text alone; one that needs fonts or
// widgets would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
