// A poem's lines and clauses: punctuation ends a clause, bracketed notes are taken out, and
// only Han characters count, each with its place in the text.
#include "text/Clauses.h"

#include <QtTest>

// Checks how Clauses::of turns a text into clauses that carry their characters, their line and
// each character's offset, and how Clauses::lines and Clauses::first cut a text. The _data slots
// fill tables whose rows Qt Test feeds one by one to the slot of the same name; offsets() works on
// one fixed text instead, because its numbers depend on what stands before each character.
class TestClauses : public QObject
{
    Q_OBJECT

private slots:
    void clauses_data();
    void clauses();
    void offsets();
    void first_data();
    void first();
};

void TestClauses::clauses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // each clause's characters
    // One zero-based line number for each expected clause, so a row's two lists are equally long.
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
    // The note runs to the bracket that matches its first one, not to the inner ）.
    QTest::newRow("nested note") << "黃河（一作（黃沙））入海流。" << QStringList{"黃河入海流"}
                                 << QList<int>{0};
    QTest::newRow("京本作 note") << "不止（京本作「正」）少功虛效，" << QStringList{"不止少功虛效"}
                                 << QList<int>{0};
    QTest::newRow("〖〗 note") << "白日〖1〗依山盡，" << QStringList{"白日依山盡"} << QList<int>{0};
    // A quotation is text: 「」 are punctuation, and end a clause.
    QTest::newRow("quotation") << "問「何處」來。" << QStringList{"問", "何處", "來"}
                               << QList<int>{0, 0, 0};
    // □, the blank, A, 〇 and 々 are dropped without ending the clause, so 一, 二 and 三 still stand
    // together.
    QTest::newRow("only Han characters count")
        << "一□二 三A，四〇五々。" << QStringList{"一二三", "四五"} << QList<int>{0, 0};
    QTest::newRow("extension B") << "𠀋山水，" << QStringList{"𠀋山水"} << QList<int>{0};
    QTest::newRow("no punctuation")
        << "白日依山盡\n黃河入海流" << QStringList{"白日依山盡", "黃河入海流"} << QList<int>{0, 1};
    QTest::newRow("an empty line")
        << "白日，\n\n黃河。" << QStringList{"白日", "黃河"} << QList<int>{0, 2};
}

void TestClauses::clauses()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, lines);

    QStringList found;
    QList<int> foundLines;
    for (const Clause &c : Clauses::of(text)) {
        // Characters are whole code points, so 𠀋 counts once in size() although it takes two units
        // in a QString.
        found << QString::fromUcs4(c.characters.constData(), c.size());
        foundLines << c.line;
    }
    QCOMPARE(found, expected);
    QCOMPARE(foundLines, lines);
}

// Every character's offset is where it stands in the text, past notes and surrogate pairs.
void TestClauses::offsets()
{
    const QString text = QStringLiteral("𠀋山（注）水，\n白日。");
    const QList<Clause> clauses = Clauses::of(text);
    QCOMPARE(clauses.size(), 2);
    // In UTF-16 units 𠀋 takes 0 and 1, 山 is 2, the note 3 to 5 and 水 is 6; the comma and the line
    // break take 7 and 8, so 白 is 9.
    QCOMPARE(clauses[0].offsets, (QList<int>{0, 2, 6}));
    QCOMPARE(clauses[1].offsets, (QList<int>{9, 10}));
    // Decoding from the offset also shows that it points at the start of a surrogate pair and not
    // into its middle.
    for (const Clause &c : clauses)
        for (int i = 0; i < c.size(); ++i)
            QCOMPARE(text.mid(c.offsets[i]).toUcs4().first(), uint(c.characters[i]));
    // Unlike the clauses, the lines keep their notes and punctuation.
    QCOMPARE(Clauses::lines(text), (QStringList{"𠀋山（注）水，", "白日。"}));
}

void TestClauses::first_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clause");
    QTest::newRow("first line") << "明月几时有，把酒问青天。\n不知天上宫阙"
                                << "明月几时有";
    QTest::newRow("a first line of notes alone") << "（序）\n落日绣帘卷，亭下水连空。"
                                                 << "落日绣帘卷";
    QTest::newRow("no punctuation") << "大江东去"
                                    << "大江东去";
    QTest::newRow("empty") << ""
                           << "";
}

void TestClauses::first()
{
    QFETCH(QString, text);
    QFETCH(QString, clause);
    QCOMPARE(Clauses::first(text), clause);
}

QTEST_GUILESS_MAIN(TestClauses)
#include "tst_clauses.moc"
