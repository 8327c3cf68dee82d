// A data folder without room for the import: the importer says how much it needs, how
// much is free and where, before it writes anything, instead of filling the disk under
// the server. A small tmpfs is the disk; where none can be mounted (not root), it skips.
#include "import/DiskSpace.h"
#include "tests/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
                 QStringLiteral("size=420m"), QStringLiteral("tmpfs"), mountPoint.path()});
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

QTEST_GUILESS_MAIN(TestDiskFull)
#include "tst_diskfull.moc"
