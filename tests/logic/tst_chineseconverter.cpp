// OpenCC through ChineseConverter: a whole text converted, NULs and all, and damaged data
// reported instead of ending the program.
#include "tests/TestFiles.h"
#include "text/ChineseConverter.h"

#include <QtTest>

class TestChineseConverter : public QObject
{
    Q_OBJECT

private slots:
    void wholeText_data();
    void wholeText();
    void damagedDictionary();
};

void TestChineseConverter::wholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("simplified");
    const QChar nul(0);
    QTest::newRow("plain") << QStringLiteral("春風明月") << QStringLiteral("春风明月");
    QTest::newRow("NUL inside") << QStringLiteral("明月") + nul + QStringLiteral("春風")
                                << QStringLiteral("明月") + nul + QStringLiteral("春风");
    QTest::newRow("NUL first and last") << nul + QStringLiteral("嗟我懷人") + nul + nul
                                        << nul + QStringLiteral("嗟我怀人") + nul + nul;
    QTest::newRow("NUL alone") << QString(nul) << QString(nul);
}

void TestChineseConverter::wholeText()
{
    QFETCH(QString, text);
    QFETCH(QString, simplified);
    const ChineseConverter converter(ChineseConverter::ToSimplified);
    QVERIFY2(converter.isValid(), qPrintable(converter.error()));
    QCOMPARE(converter.convert(text), simplified);
}

void TestChineseConverter::damagedDictionary()
{
    QTemporaryDir data;
    if (!TestFiles::damagedOpenCC(data.path()))
        QSKIP("OpenCC's data is not installed");
    // Reached at all: the exception inside OpenCC did not end the program.
    const ChineseConverter converter(ChineseConverter::ToSimplified, data.path());
    QVERIFY(!converter.isValid());
    QVERIFY(!converter.error().isEmpty());
    QCOMPARE(converter.convert(QStringLiteral("春風")), QStringLiteral("春風"));
    // The other direction reads other dictionaries and still works.
    const ChineseConverter other(ChineseConverter::ToTraditional, data.path());
    QVERIFY2(other.isValid(), qPrintable(other.error()));
    QCOMPARE(other.convert(QStringLiteral("春风")), QStringLiteral("春風"));
}

QTEST_GUILESS_MAIN(TestChineseConverter)
#include "tst_chineseconverter.moc"
