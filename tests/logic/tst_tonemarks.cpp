// The tone marks of a poem: from its own tonal pattern where that lines up with its
// clauses, else from the readings; two-reading characters, a simplified text's union of
// readings, rhyme groups, and a 词 that gets tones and no check.
#include "import/MemoBuilder.h"
#include "poem/ShownPoem.h"
#include "prosody/PoemProsody.h"
#include "prosody/ReadingTip.h"
#include "prosody/RhymeBook.h"
#include "prosody/Strains.h"
#include "prosody/ToneMarks.h"
#include "prosody/WordReadings.h"
#include "text/CharacterForms.h"
#include "text/PoemText.h"

#include <QtTest>

namespace {

// 平 仄 ○ ？ for level, oblique, both, unknown.
QString tonesOf(const QList<CharMark> &marks)
{
    QString s;
    for (const CharMark &m : marks)
        s += m.tone == Tone::Level    ? u'平'
            : m.tone == Tone::Oblique ? u'仄'
            : m.tone == Tone::Both    ? u'○'
                                      : u'？';
    return s;
}

// N none, R its readings, L a linked form's, W a word rule, S the pattern, T the slot.
QString sourcesOf(const QList<CharMark> &marks)
{
    QString s;
    for (const CharMark &m : marks)
        s += QLatin1Char("NRLWST"[int(m.source)]);
    return s;
}

QString rhymesOf(const QList<CharMark> &marks)
{
    QString s;
    for (const CharMark &m : marks)
        if (m.rhyme)
            s += QString::fromUcs4(&m.character, 1) + m.groups.join(QLatin1Char('/'));
    return s;
}

QString chars(const QList<Reading> &readings)
{
    QStringList s;
    for (const Reading &r : readings)
        s << r.heading + r.tone;
    return s.join(QLatin1Char(' '));
}

ShownPoem poem(const char *dynasty, const QString &text, const QString &notes)
{
    ShownPoem p;
    p.key = PoemKey{QString::fromLatin1(dynasty), QStringLiteral("0001"), QStringLiteral("0000")};
    p.text = text;
    p.notes = notes;
    return p;
}

const char *const dengGuanQue = "白日依山盡，黃河入海流。\n欲窮千里目，更上一層樓。";

} // namespace

class TestToneMarks : public QObject
{
    Q_OBJECT

private slots:
    void data();
    void readings_data();
    void readings();
    void rhymeGroups();
    void strainsInNotes();
    void marks_data();
    void marks();
    void wordRules_data();
    void wordRules();
    void linkedForms_data();
    void linkedForms();
    void tip_data();
    void tip();
    void rhymes_data();
    void rhymes();
    void genre_data();
    void genre();
    void ci();
};

// The committed data: every reading's heading has its group.
void TestToneMarks::data()
{
    const ToneTable &table = ToneTable::standard();
    QCOMPARE(table.characterCount(), 19497);
    QCOMPARE(table.twoReadingCount(), 1941);
    QCOMPARE(table.linkedCount(), 5219);
    QCOMPARE(WordReadings::standard().size(), 38);
    QCOMPARE(RhymeBook::standard().groups().size(), 106);
    QCOMPARE(RhymeBook::standard().groups().first(), QStringLiteral("上平一东"));
    QCOMPARE(RhymeBook::standard().groups().last(), QStringLiteral("入声十七洽"));
    QVERIFY2(CharacterForms::standard().error().isEmpty(),
             qPrintable(CharacterForms::standard().error()));
}

void TestToneMarks::readings_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("simplified");
    QTest::addColumn<QString>("readings");
    QTest::addColumn<int>("tone");

    QTest::newRow("level") << "東" << false << "東平" << int(Tone::Level);
    QTest::newRow("oblique") << "月" << false << "月入" << int(Tone::Oblique);
    QTest::newRow("two-reading 看") << "看" << false << "寒平 翰去" << int(Tone::Both);
    QTest::newRow("two-reading 望") << "望" << false << "陽平 漾去" << int(Tone::Both);
    // Two oblique readings make no two-reading character.
    QTest::newRow("上 and 去 only") << "後" << false << "厚上 候去" << int(Tone::Oblique);
    // 干 stands for 干, 乾 and 幹 in simplified script, for itself in traditional.
    QTest::newRow("traditional 干") << "干" << false << "寒平" << int(Tone::Level);
    QTest::newRow("simplified 干, the union")
        << "干" << true << "寒平 翰去 仙平" << int(Tone::Both);
    QTest::newRow("simplified 后, the union") << "后" << true << "厚上 候去" << int(Tone::Oblique);
    QTest::newRow("simplified only form 东") << "东" << true << "東平" << int(Tone::Level);
    // 衆 has no reading of its own: its variant 眾 has two.
    QTest::newRow("a variant's readings") << "衆" << false << "東平 送去" << int(Tone::Both);
    QTest::newRow("no reading") << "A" << false << "" << int(Tone::Unknown);
    // Readings a gloss points to: 忘 漾韻 「遺忘又音亡」, 亡's 小韻 武方切; 崦 鹽韻 「又於檢切」,
    // the 小韻 衣儉切 that the 反切 gives; 不 「又甫九甫救二切」, 甫救 for 方副切.
    QTest::newRow("gloss 又音亡: 忘") << "忘" << false << "漾去 陽平" << int(Tone::Both);
    QTest::newRow("gloss 又於檢切: 崦") << "崦" << false << "鹽平 琰上" << int(Tone::Both);
    QTest::newRow("gloss 又甫救切: 不")
        << "不" << false << "尤平 有上 物入 宥去" << int(Tone::Both);
    // By hand, with Unihan's kTang: 漫 母官切 (平海夕漫漫), 探 他紺切 (為探看).
    QTest::newRow("by hand: 漫 母官切") << "漫" << false << "換去 桓平" << int(Tone::Both);
    QTest::newRow("by hand: 探 他紺切") << "探" << false << "覃平 勘去" << int(Tone::Both);
}

void TestToneMarks::readings()
{
    QFETCH(QString, character);
    QFETCH(bool, simplified);
    QFETCH(QString, readings);
    QFETCH(int, tone);

    const char32_t c = character.toUcs4().first();
    const ToneTable::Script script =
        simplified ? ToneTable::Script::Simplified : ToneTable::Script::Traditional;
    QCOMPARE(chars(ToneTable::standard().readings(c, script)), readings);
    QCOMPARE(int(ToneTable::standard().tone(c, script)), tone);
}

void TestToneMarks::rhymeGroups()
{
    const RhymeBook &book = RhymeBook::standard();
    const ToneTable &table = ToneTable::standard();
    QCOMPARE(book.groupOf(QStringLiteral("東")), QStringLiteral("上平一东"));
    QCOMPARE(book.groupOf(QStringLiteral("鍾")), QStringLiteral("上平二冬"));
    QCOMPARE(book.groupOf(QStringLiteral("唐")), QStringLiteral("下平七阳"));
    QCOMPARE(book.groupOf(QStringLiteral("拯")), QStringLiteral("上声二十四迥"));
    QCOMPARE(book.groupOf(QStringLiteral("乏")), QStringLiteral("入声十七洽"));
    // A rhyme character counts for every group of its level readings.
    QCOMPARE(book.groupsOf(table.readings(U'看'), true), QStringList{"上平十四寒"});
    QCOMPARE(book.groupsOf(table.readings(U'看'), false),
             (QStringList{"上平十四寒", "去声十五翰"}));
    QCOMPARE(book.groupsOf(table.readings(U'還'), true), (QStringList{"上平十五删", "下平一先"}));
    QVERIFY(book.neighbours(QStringLiteral("上平一东"), QStringLiteral("上平二冬")));
    QVERIFY(book.neighbours(QStringLiteral("下平一先"), QStringLiteral("上平十五删")));
    QVERIFY(!book.neighbours(QStringLiteral("上平一东"), QStringLiteral("上平三江")));
    QVERIFY(!book.neighbours(QStringLiteral("上平一东"), QStringLiteral("上平一东")));
}

// The importer writes the pattern as the memo's last block; the marks read it back whole.
void TestToneMarks::strainsInNotes()
{
    SourcePoem source;
    source.tags = QStringList{"写景"};
    source.notes = QStringList{"平仄：不是这一块", "二"};
    const QString strains = QStringLiteral("仄仄平平仄，平平仄仄平。\n仄平平仄仄，仄仄仄平平。");
    const QString notes = MemoBuilder::build(source, strains);
    QVERIFY(notes.contains(QStringLiteral("\n平仄：仄仄平平仄")));
    QCOMPARE(Strains::fromNotes(notes), strains);
    // 标签, 注释 (two lines), then the block's two lines.
    QCOMPARE(Strains::firstLine(notes), 3);
    QCOMPARE(notes.split(QLatin1Char('\n')).mid(3).join(QLatin1Char('\n')),
             Strains::label() + strains);
    QCOMPARE(Strains::firstLine(QStringLiteral("平仄：平平。")), 0);
    QCOMPARE(Strains::firstLine(QStringLiteral("标签：写景")), -1);
    QCOMPARE(Strains::fromNotes(QStringLiteral("平仄：平平。")), QStringLiteral("平平。"));
    QCOMPARE(Strains::fromNotes(QStringLiteral("标签：写景")), QString());
    QCOMPARE(Strains::clauses(QStringLiteral("平○，通？仄。")),
             (QList<QList<Tone>>{{Tone::Level, Tone::Both},
                                 {Tone::Both, Tone::Unknown, Tone::Oblique}}));
}

void TestToneMarks::marks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("strains");
    QTest::addColumn<QString>("tones");
    QTest::addColumn<QString>("sources"); // of each mark, as sourcesOf writes them

    const QString readings = QStringLiteral("仄仄平平仄平平仄仄平仄平平仄仄○仄仄平平");
    const QString pattern = QStringLiteral("平仄平平仄，平平仄仄平。\n仄平平仄仄，○仄仄平平。");
    // 龑 has no reading, nor a linked form.
    const QString rare = QStringLiteral("白日依山盡，黃河入海流。\n欲窮千里目，更上一層龑。");
    QTest::newRow("no pattern: the readings")
        << dengGuanQue << "" << readings << "RRRRRRRRRRRRRRRRRRRR";
    // The pattern says 平 for 白 and ○ for 更: the readings give 仄 and both.
    QTest::newRow("the readings beat the pattern")
        << dengGuanQue << pattern << readings << "RRRRRRRRRRRRRRRRRRRR";
    QTest::newRow("the pattern fills a character without readings")
        << rare << pattern << readings << "RRRRRRRRRRRRRRRRRRRS";
    QTest::newRow("the pattern's ？ stays unknown")
        << rare << "平仄平平仄，平平仄仄平。\n仄平平仄仄，○仄仄平？。"
        << "仄仄平平仄平平仄仄平仄平平仄仄○仄仄平？"
        << "RRRRRRRRRRRRRRRRRRRN";
    // A note in the text keeps the clauses as they are.
    QTest::newRow("pattern lines up past a note")
        << "白日依山盡（一作沒），黃河入海流。\n欲窮千里目，更上一層龑。" << pattern << readings
        << "RRRRRRRRRRRRRRRRRRRS";
    QTest::newRow("a clause short: no pattern")
        << rare << "平仄平平仄，平平仄仄平。\n仄平平仄仄，○仄仄平。"
        << "仄仄平平仄平平仄仄平仄平平仄仄○仄仄平？"
        << "RRRRRRRRRRRRRRRRRRRN";
    QTest::newRow("a clause more: no pattern")
        << rare << pattern + QStringLiteral("\n平平。") << "仄仄平平仄平平仄仄平仄平平仄仄○仄仄平？"
        << "RRRRRRRRRRRRRRRRRRRN";
    // 骆宾王's 在狱咏蝉: a pattern that pins 爲 to one tone leaves it both.
    QTest::newRow("爲 of 在狱咏蝉 stays both") << "無人信高潔，誰爲表予心。"
                                               << "平平仄平仄，平平仄平平。"
                                               << "平平仄平仄平○仄○平"
                                               << "RRRRRRRRRR";
    // 華 of 太華 is read 胡化切 (the mountain), whatever the pattern says; 峰 takes the
    // readings of 峯, and 蓮 drops 力展切, kept to 蓮芍.
    QTest::newRow("華 of 太華") << "太華峰頭玉井蓮，開花十丈藕如船。"
                                << "仄平平平仄仄平，平平仄仄仄平平。"
                                << "仄仄平平仄仄平平平仄仄仄○平"
                                << "RWLRRRWRRRRRRR";
}

void TestToneMarks::marks()
{
    QFETCH(QString, text);
    QFETCH(QString, strains);
    QFETCH(QString, tones);
    QFETCH(QString, sources);

    const PoemProsody p = PoemProsody::of(text, strains, PoemProsody::Genre::Shi,
                                          ToneTable::standard(), RhymeBook::standard());
    QCOMPARE(tonesOf(p.marks()), tones);
    QCOMPARE(sourcesOf(p.marks()), sources);
    for (const CharMark &m : p.marks())
        QCOMPARE(text.mid(m.offset).toUcs4().first(), uint(m.character));
}

// The character at `index` of the first clause of `text`, as the marks read it.
CharMark markAt(const QString &text, int index, bool simplified)
{
    const Clause clause = PoemText::hanClauses(text).first();
    return ToneMarks::of(clause, index, ToneTable::standard(),
                         simplified ? ToneTable::Script::Simplified
                                    : ToneTable::Script::Traditional,
                         WordReadings::standard());
}

void TestToneMarks::wordRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("simplified");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("source"); // as sourcesOf writes it
    QTest::addColumn<QString>("word");

    const int level = int(Tone::Level);
    const int oblique = int(Tone::Oblique);
    const int both = int(Tone::Both);
    // 若: 人賒切 平 (a place of 蜀), 人者切 上 (般若, 蘭若), 而灼切 入.
    QTest::newRow("若 in 般若") << "般若波羅蜜" << 1 << false << oblique << "W"
                                << "般若";
    QTest::newRow("若 in 蘭若") << "寄居在蘭若" << 4 << false << oblique << "W"
                                << "蘭若";
    QTest::newRow("若 elsewhere") << "人生若只如初見" << 2 << false << oblique << "W"
                                  << "";
    QTest::newRow("simplified 若 elsewhere") << "人生若只如初见" << 2 << true << oblique << "W"
                                             << "";
    // 只 章移切 is the particle of 詩經's 樂只, 天只, 人只, 只且; "only" is 諸氏切.
    QTest::newRow("只 outside the particle") << "人生若只如初見" << 3 << false << oblique << "W"
                                             << "";
    // A simplified 只 stands for 祇 too, "only" as 全唐诗 mostly writes it (祇今), level.
    QTest::newRow("simplified 只 outside the particle")
        << "人生若只如初见" << 3 << true << both << "R"
        << "";
    QTest::newRow("只 of 樂只君子") << "樂只君子" << 1 << false << level << "W"
                                    << "樂只君子";
    QTest::newRow("只 of 天只 at the end") << "母也天只" << 3 << false << level << "W"
                                           << "天只";
    QTest::newRow("simplified 只 of 乐只 at the end") << "真乐只" << 2 << true << level << "W"
                                                      << "樂只";
    QTest::newRow("只 of 人只 within a clause") << "故人只在此山中" << 2 << false << oblique << "W"
                                                << "";
    QTest::newRow("只 of 只且 within a clause") << "只且話明日" << 0 << false << oblique << "W"
                                                << "";
    // 不 甫鳩切 and 方久切 (否), the question particle, at a clause's end only.
    QTest::newRow("不 within a clause") << "野火燒不盡" << 3 << false << oblique << "W"
                                        << "";
    QTest::newRow("不 at a clause's end") << "吟時得酒不" << 4 << false << both << "R"
                                          << "不";
    QTest::newRow("生 keeps both") << "人生若只如初見" << 1 << false << both << "R"
                                   << "";
    QTest::newRow("三 in 三思") << "三思而後行" << 0 << false << oblique << "W"
                                << "三思";
    QTest::newRow("三 elsewhere") << "三山半落青天外" << 0 << false << level << "W"
                                  << "";
    QTest::newRow("華 of 華山") << "西嶽華山" << 2 << false << oblique << "W"
                                << "華山";
    QTest::newRow("simplified 华 of 华山") << "西岳华山" << 2 << true << oblique << "W"
                                           << "華山";
    QTest::newRow("華 elsewhere") << "春華秋實" << 1 << false << level << "W"
                                  << "";
    QTest::newRow("浪 of 滄浪") << "滄浪之水清兮" << 1 << false << level << "W"
                                << "滄浪";
    QTest::newRow("浪 elsewhere") << "浪花" << 0 << false << oblique << "W"
                                  << "";
    QTest::newRow("a word at the clause's end only") << "三" << 0 << false << level << "W"
                                                     << "";
}

void TestToneMarks::wordRules()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(bool, simplified);
    QFETCH(int, tone);
    QFETCH(QString, source);
    QFETCH(QString, word);

    const CharMark m = markAt(text, index, simplified);
    QCOMPARE(int(m.tone), tone);
    QCOMPARE(sourcesOf({m}), source);
    QCOMPARE(m.word, word);
}

void TestToneMarks::linkedForms_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("simplified");
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("forms");

    // From Unihan.
    QTest::newRow("窗") << "窗" << false << "江平"
                        << "牕窓窻";
    QTest::newRow("劍") << "劍" << false << "梵去"
                        << "劒";
    QTest::newRow("胸") << "胸" << false << "鍾平"
                        << "匈胷";
    QTest::newRow("匆") << "匆" << false << "東平"
                        << "悤";
    QTest::newRow("棋") << "棋" << false << "之平"
                        << "棊碁";
    QTest::newRow("間, a specialized link") << "間" << false << "山平 襇去"
                                            << "閒";
    QTest::newRow("simplified 间, through 間") << "间" << true << "山平 襇去"
                                               << "閒";
    // By hand, one 廣韻 entry each.
    QTest::newRow("魂") << "魂" << false << "魂平"
                        << "䰟";
    QTest::newRow("韓") << "韓" << false << "寒平"
                        << "𩏑";
    QTest::newRow("烹, one reading of 亨") << "烹" << false << "庚平"
                                           << "亨";
    QTest::newRow("鬰") << "鬰" << false << "物入"
                        << "鬱";
    // OpenCC's variants come first.
    QTest::newRow("衆") << "衆" << false << "東平 送去"
                        << "眾";
}

void TestToneMarks::linkedForms()
{
    QFETCH(QString, character);
    QFETCH(bool, simplified);
    QFETCH(QString, readings);
    QFETCH(QString, forms);

    const CharMark m = markAt(character, 0, simplified);
    QCOMPARE(chars(m.readings), readings);
    QCOMPARE(QString::fromUcs4(m.forms.constData(), m.forms.size()), forms);
    QCOMPARE(m.source, CharMark::Source::LinkedForm);
    QCOMPARE(m.tone, ToneTable::toneOf(m.readings));
}

void TestToneMarks::tip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("strains");
    QTest::addColumn<int>("index"); // of the Han character
    QTest::addColumn<QString>("tip");

    QTest::newRow("its readings") << dengGuanQue << "" << 0
                                  << "傍陌切 · 入声 · 入声十一陌\n依其读音，仄声";
    QTest::newRow("two readings") << "看山"
                                  << "" << 0
                                  << "苦寒切 · 平声 · 上平十四寒\n苦旰切 · 去声 · 去声十五翰\n"
                                     "平仄两读，可平可仄";
    QTest::newRow("a linked form") << "月間"
                                   << "" << 1
                                   << "古閑切 · 平声 · 上平十五删\n古莧切 · 去声 · 去声十六谏\n"
                                      "本字无读音，依其异体“閒”的读音，可平可仄";
    QTest::newRow("in a named word")
        << "般若"
        << "" << 1
        << "人賒切 · 平声 · 下平六麻（此处不取）\n人者切 · 上声 · 上声二十一马\n"
           "而灼切 · 入声 · 入声十药（此处不取）\n在“般若”中读人者切，仄声";
    QTest::newRow("outside its words")
        << "人生若只如初見"
        << "" << 2
        << "人賒切 · 平声 · 下平六麻（此处不取）\n人者切 · 上声 · 上声二十一马（此处不取）\n"
           "而灼切 · 入声 · 入声十药\n"
           "人者切只用于“般若”、“蘭若”，人賒切只用于专名，此处不取，仄声";
    QTest::newRow("a reading from a gloss") << "忘言"
                                            << "" << 0
                                            << "巫放切 · 去声 · 去声二十三漾\n"
                                               "武方切 · 平声 · 下平七阳 · 据注文又音\n"
                                               "平仄两读，可平可仄";
    QTest::newRow("a reading by hand") << "漫漫"
                                       << "" << 0
                                       << "莫半切 · 去声 · 去声十五翰\n"
                                          "母官切 · 平声 · 上平十四寒 · 据唐音补\n"
                                          "平仄两读，可平可仄";
    QTest::newRow("kept to a clause's end")
        << "燒不盡"
        << "" << 1
        << "甫鳩切 · 平声 · 下平十一尤（此处不取）\n方久切 · 上声 · 上声二十五有（此处不取）\n"
           "分勿切 · 入声 · 入声五物\n方副切 · 去声 · 去声二十六宥 · 据注文又音\n"
           "甫鳩切只用于句末，方久切只用于句末，此处不取，仄声";
    QTest::newRow("the poem's pattern") << "龑山"
                                        << "平平。" << 0 << "无读音，依本诗平仄谱，平声";
    QTest::newRow("no reading") << "龑山"
                                << "" << 0 << "无读音，声调不明";
}

void TestToneMarks::tip()
{
    QFETCH(QString, text);
    QFETCH(QString, strains);
    QFETCH(int, index);
    QFETCH(QString, tip);

    const PoemProsody p = PoemProsody::of(text, strains, PoemProsody::Genre::Shi,
                                          ToneTable::standard(), RhymeBook::standard());
    QCOMPARE(ReadingTip::of(p.marks().at(index), RhymeBook::standard()), tip);
}

void TestToneMarks::rhymes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rhymes"); // each rhyme character and its groups

    QTest::newRow("五绝, first clause not rhyming") << dengGuanQue << "流下平十一尤樓下平十一尤";
    // 還 counts for both of its level readings' groups.
    QTest::newRow("七绝, first clause rhyming")
        << "秦時明月漢時關，萬里長征人未還。\n但使龍城飛將在，不教胡馬度陰山。"
        << "關上平十五删還上平十五删/下平一先山上平十五删";
    // Outside regulated verse the ends of couplets that share a group rhyme, here in an
    // oblique tone, and the first clause with them.
    QTest::newRow("古体 of six clauses")
        << "千山鳥飛絕，萬徑人蹤滅。\n孤舟蓑笠翁，獨釣寒江雪。\n白日依山盡，黃河入海流。"
        << "絕入声九屑滅入声九屑雪入声九屑";
    QTest::newRow("no couplet shares a group")
        << "白日依山盡，黃河入海流。\n白日依山盡，黃河入海東。\n"
           "白日依山盡，黃河入海江。"
        << "";
}

void TestToneMarks::rhymes()
{
    QFETCH(QString, text);
    QFETCH(QString, rhymes);

    QCOMPARE(rhymesOf(PoemProsody::of(poem("C", text, QString())).marks()), rhymes);
}

void TestToneMarks::genre_data()
{
    QTest::addColumn<QString>("dynasty");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<int>("genre");

    QTest::newRow("唐") << "C"
                        << "" << int(PoemProsody::Genre::Shi);
    QTest::newRow("宋诗") << "E"
                          << "标签：写景" << int(PoemProsody::Genre::Shi);
    QTest::newRow("宋词") << "E"
                          << "词牌：水调歌头" << int(PoemProsody::Genre::CiQu);
    QTest::newRow("宋词, a later line")
        << "E"
        << "选本：宋词三百首\n词牌：浣溪沙" << int(PoemProsody::Genre::CiQu);
    QTest::newRow("花间集") << "D"
                            << "" << int(PoemProsody::Genre::CiQu);
    QTest::newRow("元曲") << "F"
                          << "" << int(PoemProsody::Genre::CiQu);
    QTest::newRow("纳兰") << "G"
                          << "" << int(PoemProsody::Genre::CiQu);
}

void TestToneMarks::genre()
{
    QFETCH(QString, dynasty);
    QFETCH(QString, notes);
    QFETCH(int, genre);

    QCOMPARE(int(PoemProsody::genreOf(poem(qPrintable(dynasty), QString(), notes))), genre);
}

// A 词: tones for every character, in the simplified text's union of readings, and no
// rhymes and no check, also where its clauses have the shape of a 五律.
void TestToneMarks::ci()
{
    const QString text = QStringLiteral("明月几时有？把酒问青天。\n不知天上宫阙，今夕是何年。");
    const PoemProsody p = PoemProsody::of(poem("E", text, QStringLiteral("词牌：水调歌头")));
    QCOMPARE(p.genre(), PoemProsody::Genre::CiQu);
    QCOMPARE(PoemProsody::scriptOf(text), ToneTable::Script::Simplified);
    QCOMPARE(PoemProsody::scriptOf(QStringLiteral("關關雎鳩")), ToneTable::Script::Traditional);
    // 群 is simplified to OpenCC (羣), and traditional texts write it too.
    QCOMPARE(PoemProsody::scriptOf(QStringLiteral("群山萬壑赴荊門")),
             ToneTable::Script::Traditional);
    QCOMPARE(PoemProsody::scriptOf(QStringLiteral("群山万壑赴荆门")),
             ToneTable::Script::Simplified);
    QCOMPARE(tonesOf(p.marks()), QStringLiteral("平仄○平仄仄仄仄平平仄平平仄平仄平仄仄○平"));
    QCOMPARE(rhymesOf(p.marks()), QString());
    QVERIFY(!p.check().applies);
    QCOMPARE(p.check().text(), QString());

    const QString shengChaZi = QStringLiteral("去年元夜时，花市灯如昼。\n月上柳梢头，人约黄昏后。\n"
                                              "今年元夜时，月与灯依旧。\n不见去年人，泪湿春衫袖。");
    const PoemProsody s = PoemProsody::of(poem("E", shengChaZi, QStringLiteral("词牌：生查子")));
    QCOMPARE(s.marks().size(), 40);
    QVERIFY(!s.check().applies);
    QCOMPARE(rhymesOf(s.marks()), QString());
    // The same text as a 诗 is checked.
    QVERIFY(PoemProsody::of(poem("C", shengChaZi, QString())).check().applies);
}

QTEST_GUILESS_MAIN(TestToneMarks)
#include "tst_tonemarks.moc"
