// The export's file: GB18030 written whole, or an existing file left as it was and the
// reason given, also where the folder, the permissions or the disk are against it. No
// widget and no database.
#include "export/PoemExport.h"
#include "tests/FileSizeLimit.h"
#include "tests/TestFiles.h"
#include "tests/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <memory>

class TestPoemExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void existingFileReplacedWhole();
    void unwritablePath_data();
    void unwritablePath();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void failedWrite_data();
    void failedWrite();
    void fullDisk_data();
    void fullDisk();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestPoemExport::initTestCase()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestPoemExport::existingFileReplacedWhole()
{
    const QString path = dir->filePath("existing.txt");
    TestFiles::write(path, QByteArray(100000, 'x'));
    QCOMPARE(PoemExport::write(path, "静\n夜"), QString());
    QCOMPARE(TestFiles::read(path), QByteArray("\xbe\xb2\n\xd2\xb9"));
}

void TestPoemExport::unwritablePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("existing"); // a file that must stay as it is

    QTest::newRow("parent is a regular file") << "plain.txt/out.txt"
                                              << "plain.txt";
    QTest::newRow("missing directory") << "missing/out.txt"
                                       << "";
    QTest::newRow("read-only file in a read-only directory") << "locked/out.txt"
                                                             << "locked/out.txt";
}

void TestPoemExport::unwritablePath()
{
    QFETCH(QString, path);
    QFETCH(QString, existing);

    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QByteArray old("old contents\n");
    QDir(here.path()).mkpath("locked");
    TestFiles::write(here.filePath("plain.txt"), old);
    TestFiles::write(here.filePath("locked/out.txt"), old);
    QFile::setPermissions(here.filePath("locked/out.txt"), QFile::ReadOwner);
    QFile::setPermissions(here.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(here.filePath("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    QString error;
    {
        Unprivileged permissionsBind;
        QVERIFY(permissionsBind.active());
        error = PoemExport::write(here.filePath(path), "静夜思");
    }
    QVERIFY(!error.isEmpty());
    if (!existing.isEmpty())
        QCOMPARE(TestFiles::read(here.filePath(existing)), old);
    else
        QVERIFY(!QFileInfo::exists(here.filePath(path)));
    // Nothing half-written is left anywhere.
    QCOMPARE(TestFiles::entries(here.path()), (QStringList{"locked", "plain.txt"}));
    QCOMPARE(TestFiles::entries(here.filePath("locked")), QStringList{"out.txt"});
}

void TestPoemExport::readOnlyFolder_data()
{
    QTest::addColumn<bool>("fails"); // the write fails after 100 bytes
    QTest::newRow("written whole") << false;
    QTest::newRow("write fails, reported") << true;
}

// A folder that takes no new file: a file in it that may be written is overwritten in
// place, and a failure there, which can leave it cut short, is still reported.
void TestPoemExport::readOnlyFolder()
{
    QFETCH(bool, fails);

    QTemporaryDir here;
    QVERIFY(here.isValid());
    QDir(here.path()).mkpath("locked");
    const QString path = here.filePath("locked/out.txt");
    TestFiles::write(path, QByteArray(100000, 'x'));
    QFile::setPermissions(here.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(here.filePath("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QString text(510, QChar(0x9759)); // 静, two bytes each

    QString error;
    {
        Unprivileged permissionsBind;
        QVERIFY(permissionsBind.active());
        QFile probe(here.filePath("locked/probe"));
        QVERIFY(!probe.open(QIODevice::WriteOnly)); // the folder takes no new file
        FileSizeLimit limit(fails ? 100 : RLIM_INFINITY);
        QVERIFY(limit.active());
        error = PoemExport::write(path, text);
    }
    QCOMPARE(error.isEmpty(), !fails);
    if (!fails)
        QCOMPARE(TestFiles::read(path), QByteArray("\xbe\xb2").repeated(510));
    QCOMPARE(TestFiles::entries(here.filePath("locked")), QStringList{"out.txt"});
}

void TestPoemExport::failedWrite_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("over an existing file") << true;
    QTest::newRow("new file") << false;
}

// A write that fails part of the way, as on a full disk: reported, and an existing file
// is left exactly as it was. The export is smaller than Qt's write buffer.
void TestPoemExport::failedWrite()
{
    QFETCH(bool, exists);

    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString path = here.filePath("old.txt");
    const QByteArray old(1020, 'o');
    if (exists)
        TestFiles::write(path, old);
    QString error;
    {
        FileSizeLimit limit(100);
        QVERIFY(limit.active());
        error = PoemExport::write(path, QString(510, QChar(0x9759)));
    }
    // The system's reason, not Qt's "Unknown error" of a write cut short.
    QCOMPARE(error, QString::fromLocal8Bit(strerror(EFBIG)));
    if (exists)
        QCOMPARE(TestFiles::read(path), old);
    QCOMPARE(TestFiles::entries(here.path()), exists ? QStringList{"old.txt"} : QStringList());
}

void TestPoemExport::fullDisk_data()
{
    // The same two files as the failed write.
    failedWrite_data();
}

// The same on a real full file system: a 64 KB tmpfs, where the machine lets us mount one.
void TestPoemExport::fullDisk()
{
    QFETCH(bool, exists);

    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString small = here.filePath("small");
    QVERIFY(QDir(here.path()).mkpath("small"));
    if (mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=64k")
        != 0) {
        QSKIP("no file system can be mounted here (this needs root)");
    }
    auto unmount = qScopeGuard([&] { umount2(QFile::encodeName(small).constData(), MNT_DETACH); });

    const QByteArray old(1020, 'o');
    const QString path = small + QStringLiteral("/old.txt");
    if (exists)
        TestFiles::write(path, old);
    {
        QFile filler(small + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) { }
    }

    QCOMPARE(PoemExport::write(path, QString(510, QChar(0x9759))),
             QString::fromLocal8Bit(strerror(ENOSPC)));
    if (exists)
        QCOMPARE(TestFiles::read(path), old);
    QCOMPARE(TestFiles::entries(small),
             exists ? (QStringList{"filler", "old.txt"}) : QStringList{"filler"});
}

QTEST_GUILESS_MAIN(TestPoemExport)
#include "tst_poemexport.moc"
