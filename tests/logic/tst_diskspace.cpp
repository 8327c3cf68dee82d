// The import's estimate of the room it needs, and its refusal when there is less.
#include "import/DiskSpace.h"

#include <QtTest>

class TestDiskSpace : public QObject
{
    Q_OBJECT

private slots:
    void utf8Size_data();
    void utf8Size();
    void estimates();
    void refusalSaysHowMuchAndWhere();
    void freeBytesOfAFolder();
};

void TestDiskSpace::utf8Size_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ASCII") << QStringLiteral("abc");
    QTest::newRow("Latin") << QStringLiteral("é");
    QTest::newRow("Han") << QStringLiteral("关关雎鸠");
    QTest::newRow("outside the BMP") << QStringLiteral("𠀀𠀁山");
}

void TestDiskSpace::utf8Size()
{
    QFETCH(QString, text);
    QCOMPARE(DiskSpace::utf8Size(text), qint64(text.toUtf8().size()));
}

void TestDiskSpace::estimates()
{
    // The whole collection: 144 MB of texts, 79 MB of them indexed; a re-import grew the
    // data folder by 880 MB at its peak, a rebuild by 620 MB.
    const qint64 mb = 1024 * 1024;
    QVERIFY(DiskSpace::importNeed(144 * mb) > 880 * mb);
    QVERIFY(DiskSpace::importNeed(144 * mb) < 2 * 880 * mb);
    QVERIFY(DiskSpace::rebuildNeed(79 * mb) > 620 * mb);
    QVERIFY(DiskSpace::rebuildNeed(79 * mb) < 2 * 620 * mb);
    // The server's own files even for a handful of poems.
    QVERIFY(DiskSpace::importNeed(0) >= 64 * mb);
}

void TestDiskSpace::refusalSaysHowMuchAndWhere()
{
    const QString text =
        DiskSpace::refusal(900 * 1024 * 1024 + 1, 300 * 1024 * 1024, QStringLiteral("/data/db/"));
    QVERIFY2(text.contains(QStringLiteral("901 MB")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("300 MB are free")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("/data/db/")), qPrintable(text));
}

void TestDiskSpace::freeBytesOfAFolder()
{
    QTemporaryDir dir;
    QVERIFY(DiskSpace::freeBytes(dir.path()).value_or(-1) > 0);
    QVERIFY(!DiskSpace::freeBytes(dir.filePath(QStringLiteral("none"))));
}

QTEST_GUILESS_MAIN(TestDiskSpace)
#include "tst_diskspace.moc"
