// A data folder without room for the import: the importer says how much it needs, how
// much is free and where, before it writes anything, instead of filling the disk under
// the server. A small tmpfs is the disk; where none can be mounted (not root), it skips.
#include "import/DiskSpace.h"
#include "tests/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

class TestDiskFull : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedWhileFull_data();
    void refusedWhileFull();
    void leftoversCountAsRoom();

private:
    int run(const QStringList &arguments, QString *output);
    // Takes all but `left` bytes of the disk's free space.
    bool fill(qint64 left);
    void unfill();

    QTemporaryDir mountPoint;
    bool mounted = false;
    std::unique_ptr<PrivateServer> server;
};

void TestDiskFull::initTestCase()
{
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=560m"), QStringLiteral("tmpfs"), mountPoint.path()});
    mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit
        && mount.exitCode() == 0;
    if (!mounted)
        QSKIP("no tmpfs can be mounted here (that needs root)");
    server = std::make_unique<PrivateServer>(QStringLiteral("db"), mountPoint.path());
    QVERIFY(server->start());
    // The small package, imported while there is room.
    QString output;
    QCOMPARE(run({QStringLiteral(LUMO_FIXTURES "/poetry")}, &output), 0);
}

void TestDiskFull::cleanupTestCase()
{
    unfill();
    server.reset();
    if (mounted)
        QProcess::execute(QStringLiteral("umount"), {mountPoint.path()});
}

int TestDiskFull::run(const QStringList &arguments, QString *output)
{
    return server->run(QStringLiteral(LUMO_IMPORT_BINARY), arguments, output);
}

bool TestDiskFull::fill(qint64 left)
{
    const std::optional<qint64> free = DiskSpace::freeBytes(mountPoint.path());
    if (!free || *free <= left)
        return false;
    // Space really taken: a tmpfs holds a sparse file in no memory at all.
    const QByteArray path =
        QDir(mountPoint.path()).filePath(QStringLiteral("filler")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
    const bool taken = fd >= 0 && ::posix_fallocate(fd, 0, off_t(*free - left)) == 0;
    if (fd >= 0)
        ::close(fd);
    return taken;
}

void TestDiskFull::unfill()
{
    QFile::remove(QDir(mountPoint.path()).filePath(QStringLiteral("filler")));
}

void TestDiskFull::refusedWhileFull_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("unchanged");
    QTest::newRow("import") << QStringList{QStringLiteral(LUMO_FIXTURES "/poetry")}
                            << "The database is unchanged.";
    QTest::newRow("rebuild") << QStringList{QStringLiteral("--rebuild-search")}
                             << "The search index is unchanged.";
}

void TestDiskFull::refusedWhileFull()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, unchanged);
    // 20 MB left: less than the server's own files need for any import.
    QVERIFY(fill(20 * 1024 * 1024));
    QString output;
    QCOMPARE(run(arguments, &output), 1);
    QVERIFY2(output.contains(QStringLiteral("not enough free space")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("MB are free")), qPrintable(output));
    QVERIFY2(output.contains(mountPoint.path()), qPrintable(output));
    QVERIFY2(output.contains(unchanged), qPrintable(output));
    // The server is still there, and with room again the same command succeeds.
    unfill();
    QCOMPARE(run(arguments, &output), 0);
}

// A run that crashed on a full disk leaves its staged tables; the next one drops them before
// it measures the room, which they then count as.
void TestDiskFull::leftoversCountAsRoom()
{
    const QStringList import{QStringLiteral(LUMO_FIXTURES "/poetry")};
    QVERIFY(fill(20 * 1024 * 1024));
    QString output;
    QCOMPARE(run(import, &output), 1);
    unfill();
    const QRegularExpressionMatch need =
        QRegularExpression(QStringLiteral("needs about (\\d+) MB")).match(output);
    QVERIFY2(need.hasMatch(), qPrintable(output));
    const qint64 needed = need.captured(1).toLongLong() * 1024 * 1024;

    // 60 MB left staged, as a crashed load leaves poem_new.
    QVERIFY(server->query(QStringLiteral(
        "CREATE TABLE lumo.poem_new (b LONGBLOB) ENGINE=InnoDB; "
        "INSERT INTO lumo.poem_new SELECT REPEAT('x', 1048576) FROM lumo.seq_1_to_60; "
        // On disk before the disk is filled: pages still in the buffer pool would take
        // their room only after the fill, and the drop would give back less.
        "FLUSH TABLES lumo.poem_new FOR EXPORT; UNLOCK TABLES")));
    const std::optional<QString> staged =
        server->answer(QStringLiteral("SELECT COUNT(*) FROM lumo.poem_new"));
    QVERIFY(staged && staged->trimmed() == QLatin1String("60"));
    // 30 MB short with them, 30 MB to spare without.
    QVERIFY2(fill(needed - 30 * 1024 * 1024),
             qPrintable(QStringLiteral("%1 MB free, the import needs %2 MB")
                            .arg(DiskSpace::freeBytes(mountPoint.path()).value_or(0) >> 20)
                            .arg(needed >> 20)));
    const int status = run(import, &output);
    unfill();
    QVERIFY2(status == 0, qPrintable(output));
    const std::optional<QString> left = server->answer(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                       "'lumo' AND table_name LIKE '%\\_new'"));
    QVERIFY(left && left->trimmed() == QLatin1String("0"));
}

QTEST_GUILESS_MAIN(TestDiskFull)
#include "tst_diskfull.moc"
