/*
 * Checks how a poem's text is split into lines and clauses, counted in Han characters and given
 * the places where a line may break. The checks with a _data partner are table driven: Qt Test
 * runs the partner first, then the check once per row, where QFETCH reads the columns by name and
 * type. Starts, breaks and offsets are places in UTF-16 units, while the Han checks compare whole
 * code points. No state is shared between rows, so their order does not matter.
 */
#include "text/PoemText.h"

#include <QTest>

// Lines, notes, clauses and the places a line may break.
class TestPoemText : public QObject
{
    Q_OBJECT

private slots:
    void clauses_data();
    void clauses();
    void hanCount_data();
    void hanCount();
    void breaks_data();
    void breaks();
    void lines();
    // Each clause's Han characters and their places, as the tone marks read them.
    void hanClauses_data();
    void hanClauses();
    void offsets();
    void firstClause_data();
    void firstClause();
};

void TestPoemText::clauses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("texts");
    // A start is a place in the line as given, notes and punctuation included, so it cannot be had
    // by adding up the lengths of the clause texts.
    QTest::addColumn<QList<int>>("starts");

    QTest::newRow("two clauses") << QStringLiteral("床前明月光，疑是地上霜。")
                                 << QStringList{QStringLiteral("床前明月光"),
                                                QStringLiteral("疑是地上霜")}
                                 << QList<int>{0, 6};
    QTest::newRow("no punctuation") << QStringLiteral("明月几时有")
                                    << QStringList{QStringLiteral("明月几时有")} << QList<int>{0};
    // A note inside a clause is taken out and joins nothing.
    QTest::newRow("note inside") << QStringLiteral("須用長鎗前列（京本作「作」）勝，次排弓")
                                 << QStringList{QStringLiteral("須用長鎗前列勝"),
                                                QStringLiteral("次排弓")}
                                 << QList<int>{0, 16};
    // The note stands after the closing 。 and has no clause of its own to sit in: it must not come
    // out as a third, empty one.
    QTest::newRow("note after") << QStringLiteral("秋風吹不盡，總是玉關情。（一作…）")
                                << QStringList{QStringLiteral("秋風吹不盡"),
                                               QStringLiteral("總是玉關情")}
                                << QList<int>{0, 6};
    QTest::newRow("ascii and square brackets")
        << QStringLiteral("韞靈示[璞]荆山陲(注)。") << QStringList{QStringLiteral("韞靈示荆山陲")}
        << QList<int>{0};
    // A run of marks is one boundary: 曰 is at 0, ： and 「 at 1 and 2, so the next clause starts at
    // 3, and the closing 」。 adds no empty clause.
    QTest::newRow("quotes") << QStringLiteral("曰：「歸去來兮」。")
                            << QStringList{QStringLiteral("曰"), QStringLiteral("歸去來兮")}
                            << QList<int>{0, 3};
    QTest::newRow("empty") << QString() << QStringList() << QList<int>();
}

void TestPoemText::clauses()
{
    QFETCH(QString, line);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, starts);
    QStringList gotTexts;
    QList<int> gotStarts;
    for (const PoemText::Clause &c : PoemText::clauses(line)) {
        gotTexts << c.text;
        gotStarts << c.span.start;
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotStarts, starts);
}

void TestPoemText::hanCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("five") << QStringLiteral("床前明月光") << 5;
    // Only 床 and 光 count; □, the letter and the digit are passed over without ending the count.
    QTest::newRow("box and letters not") << QStringLiteral("床□a1光") << 2;
    // U+20000, an extension B ideograph, is one character in two UTF-16 units.
    QTest::newRow("extension B") << (QStringLiteral("床") + QString::fromUcs4(U"\U00020000")) << 2;
}

void TestPoemText::hanCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(PoemText::hanCount(text), count);
}

void TestPoemText::breaks_data()
{
    QTest::addColumn<QString>("line");
    // A break is the index of the character that would open the next piece. In the first row the
    // comma is at 7, so the break is 8; the closing 。 gives none, as nothing follows it.
    QTest::addColumn<QList<int>>("breaks");
    QTest::newRow("after each clause")
        << QStringLiteral("祝融張傘燒空明，驚波漫漫吹不平。") << QList<int>{8};
    QTest::newRow("none without punctuation") << QStringLiteral("明月几时有") << QList<int>();
    // The break at 2 falls between ： and 「, so an opening quote goes with the words after it. The
    // closing 」 and the comma stay with the words before them, which puts the next break at 7.
    QTest::newRow("after a run of punctuation")
        << QStringLiteral("曰：「歸去」，來兮。") << QList<int>{2, 7};
    QTest::newRow("never before the note of a clause")
        << QStringLiteral("前列（京本作「作」）勝，次排") << QList<int>{12};
    // A note keeps to what it follows.
    QTest::newRow("after a note that follows punctuation")
        << QStringLiteral("秋風，（一作）總是") << QList<int>{7};
    // A long note of the editors, left open to the end of its line, is no clause: it
    // breaks after its punctuation, before a note inside it too.
    QTest::newRow("inside a long note")
        << QStringLiteral("（敦煌所出有九個寫本：〖甲〗斯五。卷末題") << QList<int>{11, 14, 17};
}

void TestPoemText::breaks()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, breaks);
    QCOMPARE(PoemText::breaks(line), breaks);
}

void TestPoemText::lines()
{
    // The parentheses around the expected list keep the preprocessor from reading the commas
    // inside its braces as further macro arguments.
    QCOMPARE(PoemText::lines(QStringLiteral("甲，\n乙。")),
             (QStringList{QStringLiteral("甲，"), QStringLiteral("乙。")}));
    // A line feed ends a clause as punctuation does: 丙 has no mark after it and still stays apart
    // from 乙, which makes three.
    QCOMPARE(PoemText::allClauses(QStringLiteral("甲，丙\n乙。")).size(), 3);
}

void TestPoemText::hanClauses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // each clause's characters
    // The line of each clause, counted from 0, one entry for each entry of the expected texts.
    QTest::addColumn<QList<int>>("lines");

    QTest::newRow("two lines") << "白日依山盡，黃河入海流。\n欲窮千里目，更上一層樓。"
                               << QStringList{"白日依山盡", "黃河入海流", "欲窮千里目",
                                              "更上一層樓"}
                               << QList<int>{0, 0, 1, 1};
    QTest::newRow("full-width brackets")
        << "白日依山盡（一作：白日依山沒），黃河入海流。" << QStringList{"白日依山盡", "黃河入海流"}
        << QList<int>{0, 0};
    QTest::newRow("a note inside a clause")
        << "白日依(一作倚)山盡，黃河[入]海流。" << QStringList{"白日依山盡", "黃河海流"}
        << QList<int>{0, 0};
    // The first ） closes only the inner note. Ending the whole note there would let the second ）
    // cut 黃河 from 入海流.
    QTest::newRow("nested note") << "黃河（一作（黃沙））入海流。" << QStringList{"黃河入海流"}
                                 << QList<int>{0};
    QTest::newRow("京本作 note") << "不止（京本作「正」）少功虛效，" << QStringList{"不止少功虛效"}
                                 << QList<int>{0};
    QTest::newRow("〖〗 note") << "白日〖1〗依山盡，" << QStringList{"白日依山盡"} << QList<int>{0};
    // A quotation is text: 「」 are punctuation, and end a clause.
    QTest::newRow("quotation") << "問「何處」來。" << QStringList{"問", "何處", "來"}
                               << QList<int>{0, 0, 0};
    // Characters that do not count are dropped without splitting the clause: □, the space and A
    // leave 一二三 whole, and 〇 and 々 leave 四五.
    QTest::newRow("only Han characters count")
        << "一□二 三A，四〇五々。" << QStringList{"一二三", "四五"} << QList<int>{0, 0};
    QTest::newRow("extension B") << "𠀋山水，" << QStringList{"𠀋山水"} << QList<int>{0};
    QTest::newRow("no punctuation")
        << "白日依山盡\n黃河入海流" << QStringList{"白日依山盡", "黃河入海流"} << QList<int>{0, 1};
    QTest::newRow("an empty line")
        << "白日，\n\n黃河。" << QStringList{"白日", "黃河"} << QList<int>{0, 2};
}

void TestPoemText::hanClauses()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, lines);

    QStringList found;
    QList<int> foundLines;
    // This Clause is not PoemText::Clause: it holds code points, which are turned back into a
    // string here to compare with the expected text.
    for (const Clause &c : PoemText::hanClauses(text)) {
        found << QString::fromUcs4(c.characters.constData(), c.size());
        foundLines << c.line;
    }
    QCOMPARE(found, expected);
    QCOMPARE(foundLines, lines);
}

// Every character's offset is where it stands in the text, past notes and surrogate pairs.
void TestPoemText::offsets()
{
    const QString text = QStringLiteral("𠀋山（注）水，\n白日。");
    const QList<Clause> clauses = PoemText::hanClauses(text);
    // QCOMPARE leaves the function on a mismatch, so the indexing below is reached only with two
    // clauses.
    QCOMPARE(clauses.size(), 2);
    // 𠀋 takes units 0 and 1, 山 is at 2, the note fills 3 to 5 and 水 is at 6. The comma and the
    // line feed take 7 and 8, so the second clause begins at 9.
    QCOMPARE(clauses[0].offsets, (QList<int>{0, 2, 6}));
    QCOMPARE(clauses[1].offsets, (QList<int>{9, 10}));
    // Decoding from each offset must give the stored character back; an offset inside a surrogate
    // pair would not.
    for (const Clause &c : clauses)
        for (int i = 0; i < c.size(); ++i)
            QCOMPARE(text.mid(c.offsets[i]).toUcs4().first(), uint(c.characters[i]));
    QCOMPARE(PoemText::lines(text), (QStringList{"𠀋山（注）水，", "白日。"}));
}

void TestPoemText::firstClause_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clause");
    QTest::newRow("first line") << "明月几时有，把酒问青天。\n不知天上宫阙"
                                << "明月几时有";
    // A line that is all note holds no clause, so the search goes on to the next line.
    QTest::newRow("a first line of notes alone") << "（序）\n落日绣帘卷，亭下水连空。"
                                                 << "落日绣帘卷";
    QTest::newRow("no punctuation") << "大江东去"
                                    << "大江东去";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPoemText::firstClause()
{
    QFETCH(QString, text);
    QFETCH(QString, clause);
    QCOMPARE(PoemText::firstClause(text), clause);
}

QTEST_GUILESS_MAIN(TestPoemText)
#include "tst_poemtext.moc"
