// The tone marks of a poem: from its own tonal pattern where that lines up with its
// clauses, else from the readings; two-reading characters, a simplified text's union of
// readings, rhyme groups, and a 词 that gets tones and no check.
#include "import/MemoBuilder.h"
#include "poem/ShownPoem.h"
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "prosody/Strains.h"
#include "text/CharacterForms.h"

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
    QCOMPARE(table.twoReadingCount(), 1849);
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
    QTest::addColumn<bool>("fromStrains");

    QTest::newRow("no pattern: the readings") << dengGuanQue << ""
                                              << "仄仄平平仄平平仄仄平仄平平仄仄○仄仄平平" << false;
    // The pattern's own marks, ○ and ？ among them, where the readings would differ.
    QTest::newRow("pattern lines up")
        << dengGuanQue << "平仄平平仄，平平仄仄平。\n仄平平仄仄，○仄仄？平。"
        << "平仄平平仄平平仄仄平仄平平仄仄○仄仄？平" << true;
    // A note in the text keeps the clauses as they are.
    QTest::newRow("pattern lines up past a note")
        << "白日依山盡（一作沒），黃河入海流。\n欲窮千里目，更上一層樓。"
        << "平仄平平仄，平平仄仄平。\n仄平平仄仄，○仄仄？平。"
        << "平仄平平仄平平仄仄平仄平平仄仄○仄仄？平" << true;
    QTest::newRow("a clause short: the readings")
        << dengGuanQue << "平仄平平仄，平平仄仄平。\n仄平平仄仄，○仄仄平。"
        << "仄仄平平仄平平仄仄平仄平平仄仄○仄仄平平" << false;
    QTest::newRow("a clause more: the readings")
        << dengGuanQue << "平仄平平仄，平平仄仄平。\n仄平平仄仄，○仄仄？平。\n平平。"
        << "仄仄平平仄平平仄仄平仄平平仄仄○仄仄平平" << false;
}

void TestToneMarks::marks()
{
    QFETCH(QString, text);
    QFETCH(QString, strains);
    QFETCH(QString, tones);
    QFETCH(bool, fromStrains);

    const PoemProsody p = PoemProsody::of(text, strains, PoemProsody::Genre::Shi,
                                          ToneTable::standard(), RhymeBook::standard());
    QCOMPARE(tonesOf(p.marks()), tones);
    for (const CharMark &m : p.marks()) {
        QCOMPARE(m.fromStrains, fromStrains);
        QCOMPARE(text.mid(m.offset).toUcs4().first(), uint(m.character));
    }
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
    QCOMPARE(tonesOf(p.marks()), QStringLiteral("平仄○平仄仄仄仄平平○平平仄平仄平仄仄○平"));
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
