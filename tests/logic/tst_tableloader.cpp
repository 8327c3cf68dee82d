// What the loader makes of a text too long for its column: the longest start that fits,
// as the server counts characters and bytes. No database.
#include "import/TableLoader.h"

#include <QtTest>

class TestTableLoader : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
};

void TestTableLoader::fitted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("fits") << "静夜思" << 3 << 9 << "静夜思";
    QTest::newRow("characters") << "静夜思" << 2 << 100 << "静夜";
    // 𠀀 is one character of two UTF-16 units and four bytes.
    QTest::newRow("pair is one character") << "a𠀀b" << 2 << 100 << "a𠀀";
    QTest::newRow("pair never split") << "a𠀀b" << 100 << 4 << "a";
    QTest::newRow("bytes") << "静夜思" << 100 << 8 << "静夜";
    QTest::newRow("ascii bytes") << "abcdef" << 100 << 4 << "abcd";
}

void TestTableLoader::fitted()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    QFETCH(int, bytes);
    QFETCH(QString, fitted);
    QCOMPARE(TableLoader::fitted(text, characters, bytes), fitted);
}

QTEST_GUILESS_MAIN(TestTableLoader)
#include "tst_tableloader.moc"
