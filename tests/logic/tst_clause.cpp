// Clauses: the runs between punctuation marks, with the bracketed notes taken out.
#include "text/Clause.h"

#include <QtTest>

// Checks Clause::of on single lines and Clause::first on whole texts against tables of expected
// clauses. Qt Test runs a _data slot first and then calls the slot of the same name once per row,
// where QFETCH reads the columns by name, so names and types must match on both sides.
class TestClause : public QObject
{
    Q_OBJECT

private slots:
    void of_data();
    void of();
    void first_data();
    void first();
};

void TestClause::of_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("clauses");
    QTest::newRow("two clauses") << "床前明月光，疑是地上霜。"
                                 << QStringList{"床前明月光", "疑是地上霜"};
    QTest::newRow("full-width note") << "明月几时有（一作：明月何时有），把酒问青天。"
                                     << QStringList{"明月几时有", "把酒问青天"};
    // A note in mid-clause is cut without splitting it: 春眠 and 不觉晓 close up into one clause.
    QTest::newRow("parenthesis and bracket")
        << "春眠(一作：春眠)不觉晓[注]，处处闻啼鸟。" << QStringList{"春眠不觉晓", "处处闻啼鸟"};
    // Here 「」 hold a variant reading and go with it; the quotation row below has the same marks
    // and keeps its words.
    QTest::newRow("another edition's reading")
        << "故人西辭黃鶴樓「京本作：故人西去」，煙花三月下揚州。"
        << QStringList{"故人西辭黃鶴樓", "煙花三月下揚州"};
    // A quotation is no note.
    QTest::newRow("quotation kept") << "「歸去來」，胡不歸。" << QStringList{"歸去來", "胡不歸"};
    QTest::newRow("blanks trimmed") << " 大江东去 ， 浪淘尽 " << QStringList{"大江东去", "浪淘尽"};
    // Two marks with nothing between them give no empty clause.
    QTest::newRow("punctuation alone") << "，。" << QStringList{};
}

void TestClause::of()
{
    QFETCH(QString, line);
    QFETCH(QStringList, clauses);
    QCOMPARE(Clause::of(line), clauses);
}

void TestClause::first_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clause");
    QTest::newRow("first line") << "明月几时有，把酒问青天。\n不知天上宫阙"
                                << "明月几时有";
    // The first line is empty once its note is out, so the clause comes from the second.
    QTest::newRow("a first line of notes alone") << "（序）\n落日绣帘卷，亭下水连空。"
                                                 << "落日绣帘卷";
    QTest::newRow("no punctuation") << "大江东去"
                                    << "大江东去";
    QTest::newRow("empty") << ""
                           << "";
}

void TestClause::first()
{
    QFETCH(QString, text);
    QFETCH(QString, clause);
    QCOMPARE(Clause::first(text), clause);
}

QTEST_GUILESS_MAIN(TestClause)
#include "tst_clause.moc"
