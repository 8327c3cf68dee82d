// The normalization that search compares with, and the words of a query found in a text
// as it is shown: text alone, with no database.
#include "db/PoemSearch.h"
#include "text/SearchText.h"

#include <QtTest>

class TestSearchText : public QObject
{
    Q_OBJECT

private slots:
    void normalizedAtOnce();
    void spansInTheShownText_data();
    void spansInTheShownText();
};

// A long list is normalized in pieces on several cores, each in one call: the same as
// normalizing each name, also where a name holds a line feed of its own.
void TestSearchText::normalizedAtOnce()
{
    const QStringList some{"蘇軾", "苏轼", "水調歌頭·明月幾時有", "",  "ＡＢ　c",
                           "乾隆", "乾坤", "two\nlines",          "𠀋"};
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names << some[i % some.size()] + QString::number(i);
    QStringList each;
    for (const QString &name : names)
        each << SearchText::normalize(name);
    QCOMPARE(SearchText::normalizeAll(names), each);
    QCOMPARE(SearchText::normalizeAll(some.mid(0, 3)),
             QStringList({"苏轼", "苏轼", "水调歌头·明月几时有"}));
    QCOMPARE(SearchText::normalizeAll({}), QStringList());
    // Empty entries, as most of a list's notes are, keep their places among the others.
    QStringList notes(3000, QString());
    notes[7] = QStringLiteral("明月幾時有");
    notes[2999] = QStringLiteral("𠀋山");
    QStringList expected(3000, QString());
    expected[7] = QStringLiteral("明月几时有");
    expected[2999] = SearchText::normalize(QStringLiteral("𠀋山"));
    QCOMPARE(SearchText::normalizeAll(notes), expected);
    QCOMPARE(SearchText::normalizeAll(QStringList(5, QString())), QStringList(5, QString()));
}

void TestSearchText::spansInTheShownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<SearchText::Span>>("spans");
    QTest::newRow("traditional text") << "舉頭望明月，低頭思故鄉"
                                      << "举头 明月" << QList<SearchText::Span>{{0, 2}, {3, 2}};
    QTest::newRow("every occurrence") << "明月明月"
                                      << "明月" << QList<SearchText::Span>{{0, 2}, {2, 2}};
    // NFKC makes three characters of ㈠: the spans still fall on the text's own.
    QTest::newRow("normalizing changes the length") << "㈠望明月"
                                                    << "明月" << QList<SearchText::Span>{{2, 2}};
    QTest::newRow("outside the BMP") << "山𠀁水"
                                     << "𠀁水" << QList<SearchText::Span>{{1, 3}};
    QTest::newRow("none") << "床前明月光"
                          << "春风" << QList<SearchText::Span>{};
}

void TestSearchText::spansInTheShownText()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QList<SearchText::Span>, spans);
    QCOMPARE(SearchText::find(text, PoemSearch::wordsOf(query)), spans);
}

QTEST_GUILESS_MAIN(TestSearchText)
#include "tst_searchtext.moc"
