/*
 * Tests set-up from finding the server's programs, through starting a private instance, to
 * importing poems and rebuilding the search index. Qt Test calls the private slots in the order
 * they are declared, with init() before and cleanup() after each test function and each data row.
 * That order matters: importWithProgress() fills the database whose stamp() later tests compare,
 * and rebuildSearchWithProgress() leaves the index stamp that cancelledRebuildLeavesIndex()
 * requires. Tests that start an instance or write a settings file call isolate() first, which
 * changes the environment of the whole process, so cleanup() puts back the copy that init() took.
 */
#include "app/InstanceStart.h"
#include "db/DbSettings.h"
#include "setup/ImportRun.h"
#include "setup/Installation.h"
#include "setup/PoetryPackage.h"
#include "setup/PrivateInstance.h"
#include "setup/ServerPrograms.h"
#include "setup/ToolProcess.h"
#include "tests/TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What the reader does to set itself up with no terminal: find the server's programs,
// decide whether to start its own instance and start it, run the importer with its
// progress, cancel it.
class TestSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void serverPrograms();
    void namedBy_data();
    void namedBy();
    void needsStart_data();
    void needsStart();
    void resolvePackage_data();
    void resolvePackage();
    void helpersFromBuildFolder();

    void startInstance();
    void startFailsWithReason();

    void importWithProgress();
    void cancelLeavesDatabase();
    void rebuildSearchWithProgress();
    void cancelledRebuildLeavesIndex();
    void brokenPackage();

private:
    // An environment of its own for the instance tests: no settings, no LUMO_DB_*.
    void isolate(const QString &root);
    QString stamp();
    QString indexStamp();

    // Built in initTestCase() rather than with the object, so that a server that cannot be opened
    // is reported by QVERIFY.
    std::unique_ptr<TestDb> db;
    // Shared by all tests and removed with the object. Each test works in a subfolder of its own
    // (bin, prefix, instance, blocked, or the data row's name), so none finds another's files.
    QTemporaryDir tmp;
    // The environment as it stood before the current test or data row; cleanup() reads it.
    QProcessEnvironment saved;
};

namespace {

// LUMO_FIXTURES has to be a string literal, as it is joined to "/poetry" at compile time. The
// folder above this one serves as the example of a folder that holds no package.
const QString fixture = QStringLiteral(LUMO_FIXTURES "/poetry");

// Writes a file that its owner may execute. The folder must exist already, since opening a QFile
// creates no folders. A failed QVERIFY in here returns from this helper only: the failure is
// recorded, but the calling test goes on.
void makeProgram(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// When a check fails here, Qt Test runs none of the test functions, so they can use db and tmp
// without testing them again.
void TestSetup::initTestCase()
{
    QVERIFY(tmp.isValid());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

// Runs after initTestCase(), so the copy is taken with the test database already open.
void TestSetup::init()
{
    saved = QProcessEnvironment::systemEnvironment();
}

// The list must name every variable that a test changes: those of isolate() and the PATH set by
// startInstance(). One left out would leak into the tests that follow.
void TestSetup::cleanup()
{
    // Back to the test server's settings for the next test.
    for (const char *v :
         {"LUMO_DB_NAME", "LUMO_DB_USER", "LUMO_DB_PASSWORD", "LUMO_DB_HOST", "LUMO_DB_PORT",
          "LUMO_DB_SOCKET", "LUMO_NO_AUTOSTART", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "PATH"}) {
        const QString name = QLatin1String(v);
        // A variable that was not set before is removed, not set to an empty value, because the
        // two can mean different things to the code that reads it.
        if (saved.contains(name))
            qputenv(v, saved.value(name).toLocal8Bit());
        else
            qunsetenv(v);
    }
}

// Only names the two folders and creates neither. Objects that take their paths from the
// environment must be made after this call.
void TestSetup::isolate(const QString &root)
{
    for (const char *v : {"LUMO_DB_NAME", "LUMO_DB_USER", "LUMO_DB_PASSWORD", "LUMO_DB_HOST",
                          "LUMO_DB_PORT", "LUMO_DB_SOCKET", "LUMO_NO_AUTOSTART"})
        qunsetenv(v);
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
}

void TestSetup::serverPrograms()
{
    // A desktop's PATH has no /usr/sbin; Debian's mariadbd is found there all the same.
    const ServerPrograms desktop(QStringLiteral("/usr/bin:/bin"));
    QVERIFY(desktop.missing().isEmpty());
    QCOMPARE(desktop.program(QStringLiteral("mariadbd")), QStringLiteral("/usr/sbin/mariadbd"));
    QVERIFY(desktop.searchPath().split(QLatin1Char(':')).contains(QStringLiteral("/usr/sbin")));

    // PATH's own come first; the rest are named as missing.
    const QString mine = tmp.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(mine));
    makeProgram(mine + QStringLiteral("/mariadbd"));
    // The empty second argument leaves only the given path to search. With the default, as used
    // above, the system's own programs would be found and nothing would be missing.
    const ServerPrograms partial(mine, {});
    QCOMPARE(partial.program(QStringLiteral("mariadbd")), mine + QStringLiteral("/mariadbd"));
    QCOMPARE(partial.missing(), (QStringList{"mariadb-install-db", "mariadb", "mariadb-admin"}));
}

// The first and fourth rows differ only in file: with host and socket both empty, the instance is
// named when file is false and not when it is true. The last row shows that a foreign host
// outweighs a matching socket.
void TestSetup::namedBy_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("socket"); // "OWN" stands for the instance's socket
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("named");
    QTest::newRow("no settings at all") << ""
                                        << "" << false << true;
    QTest::newRow("its socket") << ""
                                << "OWN" << true << true;
    QTest::newRow("its socket on localhost") << "localhost"
                                             << "OWN" << true << true;
    QTest::newRow("the system's default socket") << ""
                                                 << "" << true << false;
    QTest::newRow("another socket") << ""
                                    << "/run/mysqld/mysqld.sock" << true << false;
    QTest::newRow("another host") << "db.example.org"
                                  << "" << false << false;
    QTest::newRow("another host with its socket") << "db.example.org"
                                                  << "OWN" << true << false;
}

void TestSetup::namedBy()
{
    QFETCH(QString, host);
    QFETCH(QString, socket);
    QFETCH(bool, file);
    QFETCH(bool, named);

    const PrivateInstance instance(QStringLiteral("/home/reader/.local/share/lumo"));
    DbSettings settings;
    settings.host = host;
    // The socket's path depends on the instance's folder, so the table holds a placeholder that is
    // replaced here.
    settings.socket = socket == QLatin1String("OWN") ? instance.socket() : socket;
    QCOMPARE(instance.isNamedBy(settings, file), named);
}

void TestSetup::needsStart_data()
{
    QTest::addColumn<QString>("settings"); // the settings file, or none
    QTest::addColumn<QByteArray>("off"); // LUMO_NO_AUTOSTART
    QTest::addColumn<bool>("start");
    QTest::newRow("first run") << "" << QByteArray() << true;
    QTest::newRow("turned off") << "" << QByteArray("1") << false;
    QTest::newRow("0 is not off") << "" << QByteArray("0") << true;
    QTest::newRow("another server") << "[database]\nsocket=/run/mysqld/mysqld.sock\n"
                                    << QByteArray() << false;
    QTest::newRow("its own and not running") << "[database]\nsocket=OWN\n" << QByteArray() << true;
}

void TestSetup::needsStart()
{
    QFETCH(QString, settings);
    QFETCH(QByteArray, off);

    // The row's name becomes its folder, for example "first run", so a settings file written for
    // one row is not seen by the next.
    const QString root = tmp.filePath(QString::fromLatin1(QTest::currentDataTag()));
    isolate(root);
    // An empty column leaves the variable unset, as isolate() made it; the "0" row does set it and
    // still expects a start.
    if (!off.isEmpty())
        qputenv("LUMO_NO_AUTOSTART", off);
    const PrivateInstance instance;
    QCOMPARE(instance.folder(), root + QStringLiteral("/data/lumo"));
    if (!settings.isEmpty()) {
        QVERIFY(QDir().mkpath(root + QStringLiteral("/config/lumo")));
        QFile f(DbSettings::configPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString(settings).replace(QStringLiteral("OWN"), instance.socket()).toUtf8());
    }
    QTEST(instance.needsStart(), "start");
}

// An empty package is the expected answer for a folder that is no package. Choosing the dist
// folder inside one gives the package itself, one level up.
void TestSetup::resolvePackage_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("package");
    QTest::newRow("the package") << fixture << fixture;
    QTest::newRow("its dist folder") << fixture + QStringLiteral("/dist") << fixture;
    QTest::newRow("a folder without it") << QStringLiteral(LUMO_FIXTURES) << "";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestSetup::resolvePackage()
{
    QFETCH(QString, chosen);
    QFETCH(QString, package);
    QCOMPARE(PoetryPackage::resolve(chosen), package);
}

void TestSetup::helpersFromBuildFolder()
{
    // The build wrote lumo-build.ini beside this program, as beside lumo.
    const Installation build = Installation::here();
    QCOMPARE(build.importer(), QStringLiteral(LUMO_IMPORT_BINARY));
    QCOMPARE(build.databaseScript(), QStringLiteral(LUMO_DB_SCRIPT));
    // An installed layout: bin/lumo-import, libexec/lumo/lumo-db.
    const QString prefix = tmp.filePath(QStringLiteral("prefix"));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/libexec/lumo")));
    makeProgram(prefix + QStringLiteral("/bin/lumo-import"));
    makeProgram(prefix + QStringLiteral("/libexec/lumo/lumo-db"));
    const Installation installed(prefix + QStringLiteral("/bin"));
    QCOMPARE(installed.importer(), prefix + QStringLiteral("/bin/lumo-import"));
    QCOMPARE(installed.databaseScript(), prefix + QStringLiteral("/libexec/lumo/lumo-db"));
    // The same importer exists further down, in prefix/bin, but it is not searched for there.
    QVERIFY(Installation(tmp.path()).importer().isEmpty());
}

void TestSetup::startInstance()
{
    const QString root = tmp.filePath(QStringLiteral("instance"));
    isolate(root);
    // The PATH of a desktop session, without /usr/sbin.
    qputenv("PATH", "/usr/bin:/bin");
    // The same object is asked before and after the start and after the stop, so its answers must
    // follow the present state and not that of its construction.
    const PrivateInstance instance;
    QVERIFY(instance.needsStart());
    QVERIFY(!instance.exists());

    const QString failure = InstanceStart::start(nullptr);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(instance.exists());
    QVERIFY(instance.isRunning());
    QVERIFY(!instance.needsStart());

    // The settings it wrote open the reader's database.
    {
        // The block ends the life of this handle before removeDatabase(), which Qt requires: a
        // connection still in use cannot be removed properly.
        QSqlDatabase reader =
            QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("reader"));
        DbSettings::load().applyTo(reader);
        QVERIFY2(reader.open(), qPrintable(reader.lastError().text()));
        QCOMPARE(DbSettings::load().socket, instance.socket());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));

    // The server is stopped while its data folder still exists; tmp deletes that folder at the
    // end.
    ToolProcess stop;
    stop.start(QStringLiteral(LUMO_DB_SCRIPT),
               {QStringLiteral("stop"), QStringLiteral("--dir"), instance.folder()});
    QVERIFY(stop.waitForEnd(60000));
    QVERIFY(!instance.isRunning());
}

void TestSetup::startFailsWithReason()
{
    // A data folder that cannot be made (even by root): the script's own words come back,
    // naming it.
    const QString root = tmp.filePath(QStringLiteral("blocked"));
    isolate(root);
    QVERIFY(QDir().mkpath(root));
    // A plain file takes the place of the data folder. Root passes permission checks, but even
    // root cannot create a folder beneath a file.
    makeProgram(root + QStringLiteral("/data"));
    const QString failure = InstanceStart::start(nullptr);
    QVERIFY2(failure.contains(root + QStringLiteral("/data")), qPrintable(failure));
}

// Joins the row count and the import's version, as in "3/abc" for three rows and version abc. The
// count shows lost or added rows, and the version shows a completed import that left the count the
// same.
QString TestSetup::stamp()
{
    QSqlQuery q = db->exec(QStringLiteral("SELECT COUNT(*) FROM tsc"));
    const QString rows = q.next() ? q.value(0).toString() : QString();
    // The import's stamp is new with every import that went through.
    QSqlQuery s = db->exec(QStringLiteral("SELECT version FROM catalogue_info"));
    return rows + QLatin1Char('/') + (s.next() ? s.value(0).toString() : QString());
}

void TestSetup::importWithProgress()
{
    ImportRun run;
    QList<ImportRun::Step> steps;
    connect(&run, &ImportRun::progress, this, [&](const ImportRun::Step &s) { steps << s; });
    run.start(QStringLiteral(LUMO_IMPORT_BINARY), fixture);
    QVERIFY(run.waitForEnd(120000));
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QVERIFY(run.summary().startsWith(QLatin1String("Imported ")));
    QVERIFY(db->count(QStringLiteral("tsc")) > 0);

    // Reading, then writing, each up to its total.
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.first().stage, 1);
    QCOMPARE(steps.first().name, QStringLiteral("Reading"));
    QCOMPARE(steps.last().stage, 2);
    QCOMPARE(steps.last().name, QStringLiteral("Writing"));
    QCOMPARE(steps.last().done, steps.last().total);
    for (const ImportRun::Step &s : std::as_const(steps))
        QVERIFY(s.done <= s.total);
    // Each stage's total is known from its first line: it never grows.
    for (const ImportRun::Step &s : std::as_const(steps)) {
        // Compares every pair of steps within a stage. Steps of 1/10 and 10/10 pass, while 1/5
        // followed by 2/10 fails, because the total changed from 5 to 10.
        for (const ImportRun::Step &t : std::as_const(steps)) {
            if (s.stage == t.stage)
                QCOMPARE(s.total, t.total);
        }
    }
    // The closing summary is no progress line, so parse() must give no step for it.
    QVERIFY(!ImportRun::parse(QStringLiteral("Imported 3 poems")));
}

void TestSetup::cancelLeavesDatabase()
{
    const QString before = stamp();
    ImportRun run;
    // Cancelling on a progress signal makes sure that the importer is already at work, not merely
    // being launched.
    connect(&run, &ImportRun::progress, &run, &ImportRun::cancel);
    run.start(QStringLiteral(LUMO_IMPORT_BINARY), fixture);
    QVERIFY(run.waitForEnd(60000));
    QVERIFY(run.wasCancelled());
    // A cancelled run also has a failure text, so wasCancelled() is what tells it from a real
    // failure; brokenPackage() checks the opposite case.
    QCOMPARE(run.failure(), QStringLiteral("已取消。"));
    QCOMPARE(stamp(), before);
}

QString TestSetup::indexStamp()
{
    QSqlQuery q = db->exec(QStringLiteral("SELECT version FROM search_info"));
    return q.next() ? q.value(0).toString() : QString();
}

// A rebuild takes no package: it works from the poems already in the database and reports a single
// stage, "Indexing", whose total stays the same throughout.
void TestSetup::rebuildSearchWithProgress()
{
    ImportRun run;
    QList<ImportRun::Step> steps;
    connect(&run, &ImportRun::progress, this, [&](const ImportRun::Step &s) { steps << s; });
    run.startRebuild(QStringLiteral(LUMO_IMPORT_BINARY));
    QVERIFY(run.waitForEnd(120000));
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QVERIFY2(run.summary().startsWith(QLatin1String("Search index of ")),
             qPrintable(run.summary()));
    QVERIFY(!indexStamp().isEmpty());
    QVERIFY(!steps.isEmpty());
    for (const ImportRun::Step &s : std::as_const(steps)) {
        QCOMPARE(s.name, QStringLiteral("Indexing"));
        QCOMPARE(s.total, steps.first().total);
    }
    QCOMPARE(steps.last().done, steps.last().total);
}

void TestSetup::cancelledRebuildLeavesIndex()
{
    // Kept so that the real version can be put back at the end. It must not be empty, so an index
    // has to have been built before this test.
    const QString before = indexStamp();
    QVERIFY(!before.isEmpty());
    // A mark that a rebuild would replace.
    db->exec(QStringLiteral("UPDATE search_info SET version = 'kept'"));
    ImportRun run;
    connect(&run, &ImportRun::progress, &run, &ImportRun::cancel);
    run.startRebuild(QStringLiteral(LUMO_IMPORT_BINARY));
    QVERIFY(run.waitForEnd(60000));
    QVERIFY(run.wasCancelled());
    // Checking for the mark, not for the earlier version, also catches a rebuild that went through
    // and wrote that same version again.
    QCOMPARE(indexStamp(), QStringLiteral("kept"));
    db->exec(QStringLiteral("UPDATE search_info SET version = ?"), {before});
}

void TestSetup::brokenPackage()
{
    const QString before = stamp();
    ImportRun run;
    // Given the folder above the package, which resolvePackage() shows is not accepted as one.
    // ImportRun passes on the importer's refusal as failure().
    run.start(QStringLiteral(LUMO_IMPORT_BINARY), QStringLiteral(LUMO_FIXTURES));
    QVERIFY(run.waitForEnd(60000));
    QVERIFY(!run.wasCancelled());
    // The importer's own reason, and its word that nothing changed.
    QVERIFY2(run.failure().contains(QLatin1String("unchanged")), qPrintable(run.failure()));
    QCOMPARE(stamp(), before);
}

// Supplies main(). The moc output is included after it because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
