// A classroom's shared server: one instance on 127.0.0.1 with TLS, the fixture imported
// with the administrator's settings, two readers with settings folders of their own.
// Each keeps their own history and bookmarks; what a reader may not do is tried, as the
// reader, and refused; a connection without TLS or with another CA is refused.
#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "db/DbSettings.h"
#include "db/DraftStore.h"
#include "db/Sql.h"
#include "drafts/DraftKeeper.h"
#include "mainwindow/StatusLabels.h"
#include "search/SearchIndex.h"
#include "tests/Fixture.h"
#include "tests/SharedServer.h"
#include "tests/SignalLog.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestSharedServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Leaves one bookmark and one history row for each reader. readerRefused,
    // renewedCertificateServed and removedReaderAndRows count on them.
    void eachReaderKeepsTheirOwn();
    void eachReaderKeepsTheirDrafts();
    void readerRefused_data();
    void readerRefused();
    void readerSeesOnlyTheReadingDatabase();
    void withoutTlsRefused();
    void anotherCaRefused();
    void unencryptedSessionRefused();
    void noMroongaCommand();
    void passwordsNeverShown();
    void statusBarNamesServerAndReader();
    void caBesideTheSettings();
    void renewedCertificateServed();
    // Takes bob's account and rows away for good, so a test that needs bob or the count of two
    // bookmarks has to stand above it.
    void removedReaderAndRows();
    // Stops the server and deletes one of its files, and afterwards another search index is in
    // use; it stays last so that no other test runs on that state.
    void lostEngineFileLeftAlone();

private:
    // A connection under the reader's name with the settings add-reader wrote, changed by
    // `change` before it opens.
    bool openAs(const QString &reader, const std::function<void(DbSettings &)> &change = {});
    // First column of the first row as text. A query without a row gives "(no row: ...)" with the
    // SQL error in it, so a failed QCOMPARE prints the reason, and toInt() on it gives 0.
    QString value(const QString &reader, const QString &sql);
    void readAs(const QString &reader);
    // Read from the settings file at each call, not kept here.
    QString password(const QString &reader) const;

    // Shared by all the tests: started in initTestCase, started a second time while running in
    // noMroongaCommand, and stopped and started again in lostEngineFileLeftAlone.
    SharedServer server;
    // What the import and the two add-reader runs printed, gathered in initTestCase and searched
    // for passwords in passwordsNeverShown.
    QString said;
};

namespace {

// LUMO_FIXTURES comes from the build as a string literal, which the compiler joins with "/poetry".
const QString fixture = QStringLiteral(LUMO_FIXTURES "/poetry");

} // namespace

// A failed check here makes Qt Test skip all the test functions, so none of them has to ask
// whether the server or the readers exist.
void TestSharedServer::initTestCase()
{
    QVERIFY(server.start());
    // Standard error is merged into standard output, so `said` holds both, and a failed import
    // shows its whole message.
    QProcess import;
    import.setProcessChannelMode(QProcess::MergedChannels);
    import.start(QStringLiteral(LUMO_IMPORT_BINARY),
                 {QStringLiteral("--config"), server.adminSettings(), fixture});
    QVERIFY(import.waitForFinished(300000));
    said += QString::fromUtf8(import.readAll());
    QVERIFY2(import.exitStatus() == QProcess::NormalExit && import.exitCode() == 0,
             qPrintable(said));
    for (const QString &reader : {QStringLiteral("alice"), QStringLiteral("bob")}) {
        QString output;
        // lumoDb gives the program's exit code, so 0 is success. The settings go to the path under
        // the reader's own home, where openAs and readAs look for them later.
        QCOMPARE(server.lumoDb({QStringLiteral("add-reader"), reader, QStringLiteral("--config"),
                                server.readerSettings(reader)},
                               &output),
                 0);
        said += output;
        // Mode 0600: the owner's alone.
        const QFile::Permissions mode = QFile::permissions(server.readerSettings(reader));
        // QFile::permissions also sets the ReadUser and WriteUser flags for whoever runs the test.
        // The owner's bits are therefore masked out and compared by themselves, and those of group
        // and others below.
        QCOMPARE(mode & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(mode
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }
}

void TestSharedServer::cleanupTestCase()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // `false` keeps database() from opening a closed connection just to have it closed again.
        QSqlDatabase::database(name, false).close();
    }
}

// Loads the settings from the file at each call, so what `change` does lasts for one opening:
// after a test with a wrong CA, a plain openAs("alice") has the right one again. The connection
// carries the reader's name, which is how value(), Sql::run and DraftStore are told whose session
// to use.
bool TestSharedServer::openAs(const QString &reader,
                              const std::function<void(DbSettings &)> &change)
{
    DbSettings settings = DbSettings::load(server.readerSettings(reader));
    if (change)
        change(settings);
    // Qt takes connection settings into account only when a connection opens, so an open one is
    // closed first; otherwise the session from the test before would go on with its old options.
    // For a name not yet added this does nothing.
    QSqlDatabase::database(reader, false).close();
    // An existing connection is used again, since addDatabase with a name already taken would
    // remove the old one with a warning.
    QSqlDatabase db = QSqlDatabase::contains(reader)
        ? QSqlDatabase::database(reader, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), reader);
    settings.applyTo(db, DbSettings::Use::Reader);
    return db.open();
}

QString TestSharedServer::value(const QString &reader, const QString &sql)
{
    QSqlQuery q = Sql::run(sql, {}, reader);
    return q.next() ? q.value(0).toString()
                    : QStringLiteral("(no row: %1)").arg(q.lastError().text());
}

QString TestSharedServer::password(const QString &reader) const
{
    return DbSettings::load(server.readerSettings(reader)).password;
}

// The reader's own settings folder, for the window made next.
void TestSharedServer::readAs(const QString &reader)
{
    // The variable belongs to the whole process, so callers put the old value back themselves.
    qputenv("XDG_CONFIG_HOME", server.readerHome(reader).toUtf8());
}

void TestSharedServer::eachReaderKeepsTheirOwn()
{
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    // A failed QVERIFY or QCOMPARE returns from the function at once; the guard restores the
    // variable on that way out too, so that later tests don't run on a reader's folder.
    auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", home); });
    QStringList shown;
    for (const QString &reader : {QStringLiteral("alice"), QStringLiteral("bob")}) {
        readAs(reader);
        LumoWidget w(connectReader());
        // The log is attached before initialize(), as the first bookmark list and the first
        // history state are sent during that call and would otherwise be missed.
        SignalLog log(&w);
        w.initialize();
        // Nobody else's bookmarks, and no history to go back to.
        QCOMPARE(log.bookmarkLists.value(0), BookmarkList());
        QCOMPARE(log.of(QStringLiteral("historyPrevEnabled")).value(0),
                 QStringLiteral("historyPrevEnabled(0)"));
        // alice picks the second poem of the list, bob the first.
        Fixture::choose(w, "caption", reader == QLatin1String("alice") ? 1 : 0);
        w.addBookmark();
        // One list from initialize() and one from addBookmark(). This also shows that the first
        // list did arrive, as value(0) above gives an empty one when there was no signal at all.
        QCOMPARE(log.bookmarkLists.size(), 2);
        QCOMPARE(log.bookmarkLists.last().size(), 1);
        shown << log.bookmarkLists.last().first().text;
    }
    // The two chose different rows of the list, so equal texts would mean that one window showed
    // the other's bookmark.
    QVERIFY(shown[0] != shown[1]);
    // Each finds only their own rows, and the server holds both.
    for (const QString &reader : {QStringLiteral("alice"), QStringLiteral("bob")}) {
        QVERIFY(openAs(reader));
        QCOMPARE(value(reader, QStringLiteral("SELECT COUNT(*) FROM bookmark")),
                 QStringLiteral("1"));
        QCOMPARE(value(reader, QStringLiteral("SELECT COUNT(*) FROM history")),
                 QStringLiteral("1"));
        // Not even a condition reaches past the view.
        QCOMPARE(value(reader, QStringLiteral("SELECT COUNT(*) FROM bookmark WHERE 1 OR 1")),
                 QStringLiteral("1"));
    }
    // Asked past the views, in the table that holds everybody's rows. There is no DISTINCT, so
    // this also proves one row each: a second one of alice's would give "alice,alice,bob".
    QCOMPARE(server.answer(QStringLiteral("SELECT GROUP_CONCAT(reader ORDER BY reader) FROM "
                                          "lumo_memory.bookmark")),
             QStringLiteral("alice,bob"));
    QCOMPARE(server.answer(QStringLiteral("SELECT GROUP_CONCAT(reader ORDER BY reader) FROM "
                                          "lumo_memory.history")),
             QStringLiteral("alice,bob"));
    // alice's window again: her bookmark, her place in the history.
    readAs(QStringLiteral("alice"));
    LumoWidget w(connectReader());
    SignalLog log(&w);
    w.initialize();
    QCOMPARE(log.bookmarkLists.value(0).size(), 1);
    QCOMPARE(log.bookmarkLists.value(0).value(0).text, shown[0]);
}

// Drafts are a reader's own too: written through a keeper of each reader's connection, one
// of them under the other's id, which makes a row of the writer's and leaves the other's.
void TestSharedServer::eachReaderKeepsTheirDrafts()
{
    // One id used by both readers, to show that a draft is told apart by reader and id together.
    const qint64 id = DraftKeeper::newId();
    QTemporaryDir state;
    for (const QString &reader : {QStringLiteral("alice"), QStringLiteral("bob")}) {
        QVERIFY(openAs(reader));
        DraftKeeper keeper(reader, state.path(), nullptr);
        keeper.setText(reader + QStringLiteral("的诗"),
                       QStringLiteral("%1写的，第一句。").arg(reader));
        // Saves now instead of later, so that the state below is that of a finished write.
        keeper.flush();
        QCOMPARE(keeper.state(), DraftKeeper::State::Saved);
        // The same id for both.
        QVERIFY(DraftStore(reader).save(id, reader + QStringLiteral("的诗"),
                                        QStringLiteral("%1的第二首").arg(reader)));
    }
    for (const QString &reader : {QStringLiteral("alice"), QStringLiteral("bob")}) {
        const Reply<QList<DraftStore::Listed>> listed = DraftStore(reader).list();
        QVERIFY(listed);
        // Two each: the keeper's draft under an id of its own, and the one saved under the shared
        // id. Titles begin with the reader's name, so a draft of the other reader would show in
        // the loop below.
        QCOMPARE(listed->size(), 2);
        for (const DraftStore::Listed &draft : *listed)
            QCOMPARE(draft.title, reader + QStringLiteral("的诗"));
        // bob saved under this id after alice did; her text is still there, so his save did not
        // overwrite it.
        QCOMPARE(DraftStore(reader).load(id)->text, QStringLiteral("%1的第二首").arg(reader));
    }
    QCOMPARE(server.answer(QStringLiteral("SELECT GROUP_CONCAT(reader ORDER BY reader) FROM "
                                          "lumo_memory.draft WHERE id = %1")
                               .arg(id)),
             QStringLiteral("alice,bob"));
    // The keepers are gone by now. Nothing of theirs stayed in the local folder they were given,
    // as the drafts went to the server.
    QVERIFY(QDir(state.path()).isEmpty());
}

// Each row becomes a run of readerRefused, as alice on a newly opened session. The statements try
// the reading tables, the views over the shared rows, the tables behind those views, and rights or
// roles that alice doesn't hold.
void TestSharedServer::readerRefused_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("write a reading table")
        << "INSERT INTO tsc VALUES (999, 'A', 'x', '0001', 'y', '9999', 'z')";
    QTest::newRow("change a poem") << "UPDATE poem SET content = '' ";
    QTest::newRow("delete a biography") << "DELETE FROM poet";
    QTest::newRow("drop a reading table") << "DROP TABLE tsc";
    QTest::newRow("drop the bookmark view") << "DROP VIEW bookmark";
    // If this went through, the view would lose its limit to the reader's own rows and show
    // everybody's history.
    QTest::newRow("replace the history view")
        << "CREATE OR REPLACE VIEW history AS SELECT * FROM lumo_memory.history";
    QTest::newRow("make a table") << "CREATE TABLE mine (a INT)";
    QTest::newRow("read another reader's history") << "SELECT * FROM lumo_memory.history";
    QTest::newRow("read another reader's bookmarks")
        << "SELECT * FROM lumo_memory.bookmark WHERE reader = 'bob'";
    QTest::newRow("change another reader's rows") << "DELETE FROM lumo_memory.bookmark";
    QTest::newRow("read another reader's drafts") << "SELECT text FROM lumo_memory.draft";
    QTest::newRow("see another database") << "SELECT COUNT(*) FROM mysql.user";
    QTest::newRow("use another database") << "USE lumo_memory";
    QTest::newRow("make a database") << "CREATE DATABASE mine";
    QTest::newRow("take the importer's role") << "SET ROLE lumo_importer";
    // Reading lumo is alice's right, but passing it on takes the grant option as well.
    QTest::newRow("grant what it has") << "GRANT SELECT ON lumo.* TO 'bob'@'%'";
    QTest::newRow("Groonga's own commands") << "SELECT mroonga_command('status')";
}

void TestSharedServer::readerRefused()
{
    QFETCH(QString, statement);
    QVERIFY(openAs(QStringLiteral("alice")));
    QSqlQuery q = Sql::run(statement, {}, QStringLiteral("alice"));
    // Any SQL error counts as a refusal, so a statement added to the table above must be one that
    // works for an account with the rights; a misspelt one would pass without testing anything.
    QVERIFY2(q.lastError().isValid(), qPrintable(statement));
    // And nothing changed.
    QCOMPARE(server.answer(QStringLiteral("SELECT COUNT(*) FROM lumo_memory.bookmark")),
             QStringLiteral("2"));
    // No answer counts as "0" here, so a failed query fails the test as an emptied table would.
    QVERIFY(server.answer(QStringLiteral("SELECT COUNT(*) FROM lumo.poet")).value_or("0")
            != QLatin1String("0"));
}

void TestSharedServer::readerSeesOnlyTheReadingDatabase()
{
    QVERIFY(openAs(QStringLiteral("alice")));
    QSqlQuery q = Sql::run(QStringLiteral("SHOW DATABASES"), {}, QStringLiteral("alice"));
    QStringList seen;
    while (q.next())
        seen << q.value(0).toString();
    // The whole list is compared, so one more visible database fails the test. lumo_memory is
    // absent although alice's bookmarks lie there: she reaches them through the views in lumo.
    QCOMPARE(seen, QStringList({"information_schema", "lumo"}));
    QCOMPARE(value(QStringLiteral("alice"), QStringLiteral("SELECT CURRENT_ROLE()")),
             QStringLiteral("lumo_reader"));
    // The search index and its info are the reader's to read.
    QVERIFY(
        value(QStringLiteral("alice"), QStringLiteral("SELECT COUNT(*) FROM search_info")).toInt()
        > 0);
    QVERIFY(!value(QStringLiteral("alice"), QStringLiteral("SHOW STATUS LIKE 'Ssl_version'"))
                 .isEmpty());
    // SHOW STATUS gives the variable's name in column 0 and its value in column 1. value() returns
    // column 0, so the TLS version needs a query of its own.
    QSqlQuery tls =
        Sql::run(QStringLiteral("SHOW STATUS LIKE 'Ssl_version'"), {}, QStringLiteral("alice"));
    QVERIFY(tls.next());
    QVERIFY(tls.value(1).toString().startsWith(QLatin1String("TLS")));
}

void TestSharedServer::withoutTlsRefused()
{
    QVERIFY(!openAs(QStringLiteral("alice"), [](DbSettings &s) { s.sslCa.clear(); }));
    // The failed connection stays registered under alice's name, which is why its error can still
    // be read after openAs has returned.
    QVERIFY(!QSqlDatabase::database(QStringLiteral("alice"), false).lastError().text().isEmpty());
}

void TestSharedServer::anotherCaRefused()
{
    // A CA that did not sign the server's certificate: the connector checks the chain.
    QTemporaryDir other;
    const QString ca = other.filePath(QStringLiteral("other-ca.pem"));
    QProcess openssl;
    // A self-signed certificate made on the spot. -nodes leaves the key without a passphrase, so
    // openssl doesn't stop to ask for one.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=another"),
                   QStringLiteral("-keyout"), other.filePath(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), ca});
    QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    QVERIFY(!openAs(QStringLiteral("alice"), [&](DbSettings &s) { s.sslCa = ca; }));
    // The right one still opens.
    QVERIFY(openAs(QStringLiteral("alice")));
}

void TestSharedServer::unencryptedSessionRefused()
{
    // Settings that require TLS on a way to the server that has none (its socket): the
    // reader refuses the session and says why.
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    const QString settings = server.folder() + QStringLiteral("/socket.conf");
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("[database]\nname=\"lumo\"\nuser=\"%1\"\nsocket=\"%2\"\nssl=\"required\"\n")
            .arg(qEnvironmentVariable("USER", QStringLiteral("root")),
                 server.folder() + QStringLiteral("/mysqld.sock"))
            .toUtf8());
    // Closed before the copy below, as QFile buffers what it writes and the copy could miss it.
    file.close();
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", home); });
    QTemporaryDir config;
    QVERIFY(QDir().mkpath(config.filePath(QStringLiteral("lumo"))));
    QVERIFY(QFile::copy(settings, config.filePath(QStringLiteral("lumo/lumo.conf"))));
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Expected messages have to be announced before the call that prints them. Qt Test also fails
    // the test if one doesn't come, so these two lines check that the reason is given.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Failed to open LUMO database: .*not "
                                                           "encrypted.*Ssl_version")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^server: ")));
    QVERIFY(!connectDatabase());
    // The socket itself lets a session open; after the refusal it must not be left open for other
    // code to use.
    QVERIFY(!QSqlDatabase::database(name, false).isOpen());
}

void TestSharedServer::noMroongaCommand()
{
    // mysql.func lists the loadable functions installed on the server, so 0 means that
    // mroonga_command is not among them, nor is any other.
    QCOMPARE(server.answer(QStringLiteral("SELECT COUNT(*) FROM mysql.func")), QStringLiteral("0"));
    // Not made again by a second start either.
    QVERIFY(server.start());
    QCOMPARE(server.answer(QStringLiteral("SELECT COUNT(*) FROM mysql.func")), QStringLiteral("0"));
}

void TestSharedServer::passwordsNeverShown()
{
    // The server's own log is searched as well as the programs' output, since a statement that
    // sets a password could end up there.
    QFile log(server.folder() + QStringLiteral("/mysqld.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString serverLog = QString::fromUtf8(log.readAll());
    const QStringList passwords{password(QStringLiteral("alice")), password(QStringLiteral("bob")),
                                DbSettings::load(server.adminSettings()).password};
    for (const QString &p : passwords) {
        // The length is checked first, so that the two searches below look for a real password.
        QVERIFY(p.size() >= 16);
        QVERIFY(!said.contains(p));
        QVERIFY(!serverLog.contains(p));
    }
}

void TestSharedServer::statusBarNamesServerAndReader()
{
    // The tip is made from the settings alone; no connection is opened for it.
    const QString tip = StatusLabels::serverTip(DbSettings::load(server.readerSettings("alice")));
    QVERIFY2(tip.contains(QStringLiteral("127.0.0.1:%1").arg(server.port())), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("TLS")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("读者：alice")), qPrintable(tip));
}

// The reader's folder moves to another machine as it is: the CA is found beside it.
void TestSharedServer::caBesideTheSettings()
{
    QFile file(server.readerSettings(QStringLiteral("alice")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match the whole line: the file holds a bare name,
    // not a path into the reader's folder.
    QVERIFY(file.readAll().contains("\nssl_ca=\"lumo-ca.pem\"\n"));
    // load() completes the bare name with the folder of the settings file, so the rest of the
    // program gets a full path.
    QCOMPARE(DbSettings::load(server.readerSettings(QStringLiteral("alice"))).sslCa,
             server.readerHome(QStringLiteral("alice")) + QStringLiteral("/lumo/lumo-ca.pem"));
    QTemporaryDir moved;
    QVERIFY(QFile::copy(server.readerSettings(QStringLiteral("alice")),
                        moved.filePath(QStringLiteral("lumo.conf"))));
    QVERIFY(QFile::copy(server.readerHome(QStringLiteral("alice"))
                            + QStringLiteral("/lumo/lumo-ca.pem"),
                        moved.filePath(QStringLiteral("lumo-ca.pem"))));
    // The same text in another folder now gives a CA path in that folder.
    const DbSettings there = DbSettings::load(moved.filePath(QStringLiteral("lumo.conf")));
    QCOMPARE(there.sslCa, moved.filePath(QStringLiteral("lumo-ca.pem")));
    QVERIFY(there.sslRequired);
}

// A new server certificate from the same CA: the running server serves it at once, and
// the readers' settings stay as they are.
void TestSharedServer::renewedCertificateServed()
{
    // Reads the serial number from the certificate file in the server's folder. Each certificate
    // from a CA has its own serial, so a changed one means the file was replaced.
    const auto serial = [&] {
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-serial"),
                 QStringLiteral("-in"), server.folder() + QStringLiteral("/tls/server.pem")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAll()).trimmed();
    };
    const QString before = serial();
    QString output;
    QCOMPARE(server.lumoDb({QStringLiteral("renew-certificates")}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("valid until")), qPrintable(output));
    QVERIFY(serial() != before);
    // A new session, with alice's settings file and CA untouched: the handshake succeeds only if
    // what the server presents still leads to that CA.
    QVERIFY(openAs(QStringLiteral("alice")));
    QCOMPARE(value(QStringLiteral("alice"), QStringLiteral("SELECT COUNT(*) FROM bookmark")),
             QStringLiteral("1"));
}

void TestSharedServer::removedReaderAndRows()
{
    QString output;
    QCOMPARE(server.lumoDb(
                 {QStringLiteral("remove-reader"), QStringLiteral("bob"), QStringLiteral("--yes")},
                 &output),
             0);
    QVERIFY(!output.contains(password(QStringLiteral("bob"))));
    QSqlDatabase::database(QStringLiteral("bob"), false).close();
    // It takes a new session to show that the account is gone, as MariaDB lets sessions already
    // open go on after their user is dropped.
    QVERIFY(!openAs(QStringLiteral("bob")));
    // DISTINCT, because the question is whose rows are left and not how many: alice has two
    // drafts, which would otherwise read "alice,alice".
    QCOMPARE(server.answer(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT reader) FROM "
                                          "lumo_memory.bookmark")),
             QStringLiteral("alice"));
    QCOMPARE(server.answer(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT reader) FROM "
                                          "lumo_memory.history")),
             QStringLiteral("alice"));
    QCOMPARE(server.answer(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT reader) FROM "
                                          "lumo_memory.draft")),
             QStringLiteral("alice"));
}

// A search index table whose engine file is gone, on a server without mroonga_command to
// ask Groonga through: lumo-db finds it in its own data folder, and a rebuild leaves the
// table alone instead of opening it, which would bring the server down.
void TestSharedServer::lostEngineFileLeftAlone()
{
    // The name of the index set in use, from which SearchIndex::partTable makes the names of its
    // tables. It is kept to be compared with the set in use after the rebuild.
    const QString broken =
        server.answer(QStringLiteral("SELECT tableset FROM lumo.search_info")).value_or(QString());
    QVERIFY(!broken.isEmpty());
    const QString table = SearchIndex::partTable(5, broken);
    // Mroonga names an index's object in Groonga after the table and the index, joined by "#".
    const QString object = table + QStringLiteral("#search_all");
    QString output;
    // The check has to be silent while all is in place, or its output after the file is removed
    // would prove nothing.
    QCOMPARE(server.lumoDb({QStringLiteral("check-search")}, &output), 0);
    QCOMPARE(output, QString());
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::database(name, false).close();
    // Stopped, the server is neither writing the files copied below nor holding the one to be
    // removed, and it meets the loss when it starts again.
    QVERIFY(server.stop());
    // The object's file, from Groonga's own list of its objects in a copy of the database's
    // record.
    const QString data = server.folder() + QStringLiteral("/mariadb/");
    QTemporaryDir copy;
    // Groonga opens a database by its first file and expects the others beside it under the same
    // prefix, so they are copied together. Working on a copy leaves the server's own record as it
    // was.
    for (const char *file : {"lumo.mrn", "lumo.mrn.001", "lumo.mrn.0000000"})
        QVERIFY(QFile::copy(data + QLatin1String(file), copy.filePath(QLatin1String(file))));
    QProcess groonga;
    groonga.start(QStringLiteral("groonga"),
                  {copy.filePath(QStringLiteral("lumo.mrn")), QStringLiteral("object_list")});
    QVERIFY(groonga.waitForFinished(60000));
    // Groonga answers with an array of a status header and the body. The body, element 1, maps
    // each object's name to its details, "path" among them. A missing step gives an empty string
    // instead of an error, which the check below catches before anything is removed.
    const QString path = QJsonDocument::fromJson(groonga.readAllStandardOutput())
                             .array()
                             .at(1)
                             .toObject()
                             .value(object)
                             .toObject()
                             .value(QStringLiteral("path"))
                             .toString();
    QVERIFY2(!path.isEmpty(), qPrintable(object));
    // The path belongs to the copy's folder, where this file was never put; only its name is taken
    // and looked up in the server's data folder.
    QVERIFY(QFile::remove(data + QFileInfo(path).fileName()));
    QVERIFY(server.start());

    // A lost file is reported in the output, as the table and the object with a space between
    // them; the exit code is 0 all the same.
    QCOMPARE(server.lumoDb({QStringLiteral("check-search")}, &output), 0);
    QCOMPARE(output.trimmed(), table + QLatin1Char(' ') + object);
    // Groonga's program is asked, never the server through mroonga_command.
    QCOMPARE(server.answer(QStringLiteral("SELECT COUNT(*) FROM mysql.func")), QStringLiteral("0"));
    // A start names the index's lost table to the administrator.
    QCOMPARE(
        server.lumoDb({QStringLiteral("start"), QStringLiteral("--config"), server.adminSettings()},
                      &output),
        0);
    QVERIFY2(output.contains(QStringLiteral("table %1 has lost the file of %2").arg(table, object)),
             qPrintable(output));
    QProcess rebuild;
    rebuild.setProcessChannelMode(QProcess::MergedChannels);
    rebuild.start(
        QStringLiteral(LUMO_IMPORT_BINARY),
        {QStringLiteral("--config"), server.adminSettings(), QStringLiteral("--rebuild-search")});
    QVERIFY(rebuild.waitForFinished(300000));
    output = QString::fromUtf8(rebuild.readAll());
    // One table that can't be dealt with must not make the rebuild fail: it ends with 0 and names
    // the table it passed over.
    QVERIFY2(rebuild.exitStatus() == QProcess::NormalExit && rebuild.exitCode() == 0,
             qPrintable(output));
    QVERIFY2(output.contains(table + QStringLiteral(" left alone")), qPrintable(output));
    // The server is still up, with the new index in use, of which nothing is lost.
    QCOMPARE(server.answer(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    const std::optional<QString> now =
        server.answer(QStringLiteral("SELECT tableset FROM lumo.search_info"));
    // A name other than the broken one shows that the rebuild made a new set and switched to it,
    // instead of repairing the old one in place.
    QVERIFY(now && !now->isEmpty() && *now != broken);
    QCOMPARE(
        server.lumoDb({QStringLiteral("start"), QStringLiteral("--config"), server.adminSettings()},
                      &output),
        0);
    // The old table was left alone and still lacks its file, but it is no longer part of the index
    // in use, so a start has nothing to report.
    QVERIFY2(!output.contains(QStringLiteral("has lost the file")), qPrintable(output));
}

// The class has Q_OBJECT and stands in a .cpp file, so moc's output for it is included below;
// without that its meta-object would be missing when linking.
QTEST_MAIN(TestSharedServer)
#include "tst_sharedserver.moc"
