// OpenCC through ChineseConverter: a whole text converted, NULs and all, and damaged data
// reported instead of ending the program, each file checked in a child process first.
#include "tests/TestFiles.h"
#include "text/CharacterForms.h"
#include "text/ChineseConverter.h"
#include "text/OpenCCCheck.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestChineseConverter : public QObject
{
    Q_OBJECT

private slots:
    void wholeText_data();
    void wholeText();
    void damagedDictionary();
    void damagedTable_data();
    void damagedTable();
    void verdictKept();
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

void TestChineseConverter::damagedTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("toSimplified"); // whether t2s.json still loads
    // Cut short, OpenCC throws its own exception type, which is no std::exception; filled
    // with 0x7f at its end, it reads past its buffers and crashes.
    QTest::newRow("TWVariants cut by 100 bytes") << "TWVariants"
                                                 << "cut100" << true;
    QTest::newRow("TSCharacters cut in half") << "TSCharacters"
                                              << "half" << false;
    QTest::newRow("TWVariants ends in 0x7f") << "TWVariants"
                                             << "7f400" << true;
    QTest::newRow("STCharacters ends in 0x7f") << "STCharacters"
                                               << "7f400" << true;
}

void TestChineseConverter::damagedTable()
{
    QFETCH(QString, file);
    QFETCH(QString, how);
    QFETCH(bool, toSimplified);
    QTemporaryDir data;
    if (!TestFiles::copyOpenCC(data.path()))
        QSKIP("OpenCC's data is not installed");
    const QString path = data.filePath(file + QStringLiteral(".ocd2"));
    QByteArray bytes = TestFiles::read(path);
    if (how == QLatin1String("cut100"))
        bytes.chop(100);
    else if (how == QLatin1String("half"))
        bytes.truncate(bytes.size() / 2);
    else
        bytes.replace(bytes.size() - 400, 400, QByteArray(400, '\x7f'));
    TestFiles::write(path, bytes);

    // Reached at all: the damaged table ended nothing, and the others are read.
    const CharacterForms forms(data.path());
    QVERIFY2(forms.error().contains(file), qPrintable(forms.error()));
    QCOMPARE(forms.traditionalOf(U'后').isEmpty(), file == QLatin1String("STCharacters"));
    const ChineseConverter simplified(ChineseConverter::ToSimplified, data.path());
    QCOMPARE(simplified.isValid(), toSimplified);
    if (!toSimplified)
        QVERIFY2(simplified.error().contains(QLatin1String("t2s.json")),
                 qPrintable(simplified.error()));
    else
        QCOMPARE(simplified.convert(QStringLiteral("春風")), QStringLiteral("春风"));
}

void TestChineseConverter::verdictKept()
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QTemporaryDir data;
    if (!TestFiles::copyOpenCC(data.path()))
        QSKIP("OpenCC's data is not installed");
    const QString path = data.filePath(QStringLiteral("JPVariants.ocd2"));
    QByteArray bytes = TestFiles::read(path);
    bytes.chop(100);
    TestFiles::write(path, bytes);

    const int runs = OpenCCCheck::childRuns();
    QVERIFY(OpenCCCheck::failure(data.path(), QStringLiteral("JPVariants")).contains(path));
    QVERIFY(OpenCCCheck::failure(data.path(), QStringLiteral("s2t.json")).isEmpty());
    QCOMPARE(OpenCCCheck::childRuns(), runs + 1);
    // As the next start sees it: the verdict kept, no child run.
    OpenCCCheck::forget();
    QVERIFY(!OpenCCCheck::failure(data.path(), QStringLiteral("JPVariants")).isEmpty());
    QCOMPARE(OpenCCCheck::childRuns(), runs + 1);
    // A file mended (another size and time) is checked again.
    TestFiles::write(path, TestFiles::read(QStringLiteral("/usr/share/opencc/JPVariants.ocd2")));
    QFile mended(path);
    QVERIFY(mended.open(QIODevice::ReadWrite));
    QVERIFY(mended.setFileTime(QDateTime::currentDateTime().addSecs(60),
                               QFileDevice::FileModificationTime));
    mended.close();
    OpenCCCheck::forget();
    QCOMPARE(OpenCCCheck::failure(data.path(), QStringLiteral("JPVariants")), QString());
    QCOMPARE(OpenCCCheck::childRuns(), runs + 2);
    const CharacterForms forms(data.path());
    QCOMPARE(forms.error(), QString());
}

QTEST_GUILESS_MAIN(TestChineseConverter)
#include "tst_chineseconverter.moc"
