// Where the settings come from, what a failed connection says (and never says), and a
// reader whose connection the server dropped.

#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "db/DbSettings.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "tests/Fixture.h"
#include "tests/PrivateServer.h"
#include "tests/TestDb.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Global because a Qt message handler is a plain function and can carry no object of the test. It
// is cleared before each use.
QStringList messages;

void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    messages << text;
}

// Sets or unsets environment variables for the life of one test.
class Environment
{
public:
    ~Environment()
    {
        // Runs also when a failed check leaves the test early, so no setting leaks into the next
        // one. A null value means that the variable was not set before, and it is removed again.
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    void set(const QByteArray &name, const QByteArray &value)
    {
        // Only the first value is kept. settings() clears a variable and then may set it again,
        // and the second call must not save the cleared state as the one to go back to.
        if (!saved.contains(name))
            saved.insert(name,
                         qEnvironmentVariableIsSet(name.constData()) ? qgetenv(name.constData())
                                                                     : QByteArray());
        // Null and empty differ: null removes the variable, an empty value sets it to nothing,
        // which the settings must treat as a choice.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }

private:
    QMap<QByteArray, QByteArray> saved;
};

const QList<QByteArray> variables{"LUMO_DB_NAME", "LUMO_DB_USER", "LUMO_DB_PASSWORD",
                                  "LUMO_DB_HOST", "LUMO_DB_PORT", "LUMO_DB_SOCKET"};

// The settings file of the configuration folder `home`.
bool writeSettings(const QTemporaryDir &home, const QString &text)
{
    if (!QDir().mkpath(home.filePath(QStringLiteral("lumo"))))
        return false;
    QFile conf(home.filePath(QStringLiteral("lumo/lumo.conf")));
    // The size is compared in bytes of UTF-8, as write() counts them. The file is closed when the
    // function returns, so its text is on disk before the settings are loaded.
    return conf.open(QIODevice::WriteOnly) && conf.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settings_data();
    void settings();
    void timeout_data();
    void timeout();
    void failureNamesNoPassword();
    void survivesLostConnection_data();
    void survivesLostConnection();
    void survivesServerRestart();
    void socketPathWithSemicolon();

private:
    TestDb db;
};

void TestConnection::initTestCase()
{
    QVERIFY(db.isOpen());
    // The order is reset, poems, ready. The tests step from poem 1 to poem 2, so the ids must
    // follow each other.
    Fixture::reset(db);
    Fixture::poem(db, 1, "C", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(db, 2, "C", "唐", "0001", "李白", "0001", "早发白帝城");
    Fixture::poem(db, 3, "C", "唐", "0002", "杜甫", "0000", "春望");
    Fixture::ready(db);
}

void TestConnection::settings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected"); // name, user, password, host, port, socket

    // Each value differs from its default, so a key that was not read shows in the comparison.
    const QString full = QStringLiteral(
        "[database]\nname=poems\nuser=reader\npassword=from-file\nhost=db.local\nport=3307\n"
        "socket=/run/file.sock\n");
    QTest::newRow("defaults") << QString() << QStringList()
                              << QStringList{"lumo", "lumo", "", "", "0", ""};
    QTest::newRow("file") << full << QStringList()
                          << QStringList{"poems",    "reader", "from-file",
                                         "db.local", "3307",   "/run/file.sock"};
    // User and host are not in the environment here and must still come from the file: the sources
    // are joined value by value, not one taken whole.
    QTest::newRow("environment over file")
        << full
        << QStringList{"LUMO_DB_NAME=env", "LUMO_DB_PASSWORD=from-env", "LUMO_DB_PORT=3310",
                       "LUMO_DB_SOCKET=/run/env.sock"}
        << QStringList{"env", "reader", "from-env", "db.local", "3310", "/run/env.sock"};
    QTest::newRow("environment over defaults")
        << QString() << QStringList{"LUMO_DB_USER=someone", "LUMO_DB_HOST=127.0.0.1"}
        << QStringList{"lumo", "someone", "", "127.0.0.1", "0", ""};
    // As the private-database script writes it: quoted, so that a comma makes no list and
    // a semicolon starts no comment.
    QTest::newRow("quoted values")
        << QStringLiteral("[database]\nname=\"lumo\"\nuser=\"lumo\"\npassword=\"p;a,s\\\"s\\\\\"\n"
                          "host=\"\"\nsocket=\"/home/a,b; c/mysqld.sock\"\n")
        << QStringList()
        << QStringList{"lumo", "lumo", "p;a,s\"s\\", "", "0", "/home/a,b; c/mysqld.sock"};
    // Written unquoted before, a comma reads as a list: it is put together again.
    QTest::newRow("unquoted comma")
        << QStringLiteral("[database]\nsocket=/home/a,b/mysqld.sock\n") << QStringList()
        << QStringList{"lumo", "lumo", "", "", "0", "/home/a,b/mysqld.sock"};
    // The variable is set but empty, and it still replaces db.local from the file.
    QTest::newRow("empty environment value wins")
        << full << QStringList{"LUMO_DB_HOST="}
        << QStringList{"poems", "reader", "from-file", "", "3307", "/run/file.sock"};
}

void TestConnection::settings()
{
    QFETCH(QString, file);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);

    QTemporaryDir home;
    Environment env;
    // Points the settings at an empty folder, so that the file of whoever runs the test is not
    // read.
    env.set("XDG_CONFIG_HOME", home.path().toUtf8());
    // All are removed first and the case's own set afterwards. The other order would wipe them
    // out, and without this loop the variables of the test run would show through.
    for (const QByteArray &v : variables)
        env.set(v, QByteArray());
    for (const QString &assignment : environment) {
        const int eq = assignment.indexOf(QLatin1Char('='));
        // Cut at the first equals sign, so a value may hold another. For LUMO_DB_HOST= the rest is
        // empty but has to stay distinct from null, which set() takes as a removal.
        env.set(assignment.left(eq).toUtf8(), assignment.mid(eq + 1).toUtf8());
    }
    if (!file.isEmpty())
        QVERIFY(writeSettings(home, file));

    const DbSettings s = DbSettings::load();
    QCOMPARE(DbSettings::configPath(), home.filePath(QStringLiteral("lumo/lumo.conf")));
    // The extra parentheses keep the commas of the list from being read as further arguments of
    // the macro.
    QCOMPARE((QStringList{s.name, s.user, s.password, s.host, QString::number(s.port), s.socket}),
             expected);
}

void TestConnection::timeout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("lockWait");

    // In each case the lock wait is the smaller number. A statement held up by a lock then ends
    // with the server's error while the connection is still good, not by the client giving up on
    // it.
    QTest::newRow("default") << QString() << QByteArray() << 5 << 3;
    QTest::newRow("file") << QStringLiteral("[database]\ntimeout=10\n") << QByteArray() << 10 << 6;
    // How the outage tests shorten it.
    QTest::newRow("environment over file")
        << QStringLiteral("[database]\ntimeout=10\n") << QByteArray("2") << 2 << 1;
    // The lock wait must still end before the read time-out.
    QTest::newRow("too short") << QString() << QByteArray("0") << 2 << 1;
}

// The reader's time-outs come from one setting, and the session's lock wait ends first.
void TestConnection::timeout()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, variable);
    QFETCH(int, seconds);
    QFETCH(int, lockWait);

    QTemporaryDir home;
    Environment env;
    env.set("XDG_CONFIG_HOME", home.path().toUtf8());
    env.set("LUMO_DB_TIMEOUT", variable);
    if (!file.isEmpty())
        QVERIFY(writeSettings(home, file));
    const DbSettings s = DbSettings::load();
    QCOMPARE(s.timeout, seconds);
    QCOMPARE(s.lockWait(), lockWait);
    // This connection is never opened: only the options that applyTo() writes into it are looked
    // at.
    QSqlDatabase timed =
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("timed"));
    s.applyTo(timed, DbSettings::Use::Reader);
    QVERIFY2(
        timed.connectOptions().contains(QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(seconds)),
        qPrintable(timed.connectOptions()));
    // The handle is let go first, because Qt warns when a connection is removed while a handle to
    // it is still held.
    timed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("timed"));
    // Both waits are set in one statement: the one for table locks and the one for InnoDB's row
    // locks.
    QCOMPARE(s.readerSession().join(QLatin1Char(';')),
             QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1")
                 .arg(lockWait));
}

void TestConnection::failureNamesNoPassword()
{
    // A real server that refuses the password: the driver has something to say.
    Environment env;
    const QByteArray secret = "not-the-password-7f3a";
    env.set("LUMO_DB_PASSWORD", secret);
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    const bool opened = connectDatabase();
    // Put back before the first check, as a failed QVERIFY returns at once and would leave the
    // handler collecting the messages of the later tests.
    qInstallMessageHandler(previous);

    QVERIFY(!opened);
    // One message is the program's own line and the other the reason. Neither may hold the
    // password, and the text chosen for it is too unusual to turn up by chance.
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages[0].startsWith(QLatin1String("Failed to open LUMO database: ")));
    QVERIFY(!messages[1].isEmpty());
    for (const QString &m : std::as_const(messages))
        QVERIFY2(!m.contains(QString::fromLatin1(secret)), qPrintable(m));
}

void TestConnection::survivesLostConnection_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("killed by the server") << "kill";
    QTest::newRow("idle time-out") << "timeout";
}

void TestConnection::survivesLostConnection()
{
    QFETCH(QString, how);

    LumoWidget w(connectReader(), nullptr, "Lumo Widget");
    w.initialize();
    QSignalSpy index(&w, &LumoWidget::poemIndex);
    w.recordNumberChosen(1);
    QCOMPARE(index.last().at(0).toInt(), 1);

    // The server gives each connection its own number, so a changed number at the end proves that
    // the reader really has a new one.
    QSqlQuery id = Sql::run(QStringLiteral("SELECT CONNECTION_ID()"));
    QVERIFY(id.next());
    const qint64 connectionId = id.value(0).toLongLong();
    if (how == QLatin1String("kill")) {
        // Sent through the test's own connection, so the reader learns of the loss only at its
        // next statement.
        QVERIFY(
            !db.exec(QStringLiteral("KILL CONNECTION ?"), {connectionId}).lastError().isValid());
    } else {
        // The server closes a session that has been idle for 1 second, and the wait of 2.5 seconds
        // goes well past that. No statement may run on the reader in between, as it would start
        // the idle time again.
        Sql::run(QStringLiteral("SET SESSION wait_timeout = 1"));
        QTest::qWait(2500);
    }

    index.clear();
    // A single step has to be enough: the lost connection is met, replaced and the step still
    // carried out. The signal must name poem 2, the one after the poem chosen before the loss.
    w.recordNext();
    QVERIFY(!index.isEmpty());
    QCOMPARE(index.last().at(0).toInt(), 2);
    QSqlQuery again = Sql::run(QStringLiteral("SELECT CONNECTION_ID()"));
    QVERIFY(again.next());
    QVERIFY(again.value(0).toLongLong() != connectionId);
}

// The driver's options are one text cut at each ';': a socket whose path holds one is
// still reached, here the test server's own through a folder named so.
void TestConnection::socketPathWithSemicolon()
{
    DbSettings s = DbSettings::load();
    QVERIFY2(!s.socket.isEmpty(), "the test server is reached by its socket");
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("a;b; c"));
    QVERIFY(QDir().mkpath(folder));
    const QString linked = folder + QStringLiteral("/mysqld.sock");
    // A link is enough, as only the path matters: the socket behind it is still the one the server
    // listens on.
    QVERIFY(QFile::link(s.socket, linked));
    s.socket = linked;
    {
        QSqlDatabase semicolon =
            QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("semicolon"));
        s.applyTo(semicolon, DbSettings::Use::Reader);
        QVERIFY2(semicolon.open(), qPrintable(semicolon.lastError().text()));
        QSqlQuery q = semicolon.exec(QStringLiteral("SELECT 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("semicolon"));
}

// A private server of this test's own, stopped and started again under the reader. Its
// folder's name holds a comma, which the settings file keeps as it is.
void TestConnection::survivesServerRestart()
{
    PrivateServer server(QStringLiteral("a,b"));
    QVERIFY(server.start());

    // Declared after the server, so the variables are restored before the server object is
    // destroyed.
    Environment env;
    env.set("XDG_CONFIG_HOME", server.configHome().toUtf8());
    // With the variables gone, the file in the server's folder is the only source, and the next
    // check shows that its comma came through.
    for (const QByteArray &v : variables)
        env.set(v, QByteArray());
    QVERIFY2(DbSettings::load().socket.endsWith(QLatin1String("/a,b/mysqld.sock")),
             qPrintable(DbSettings::load().socket));
    {
        QSqlDatabase setup =
            QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("restart_setup"));
        DbSettings::load().applyTo(setup);
        QVERIFY(setup.open());
        QVERIFY(Schema::create(QStringLiteral("restart_setup")));
        // The new server has no poems. Three of one poet are written to both tables under the same
        // code, 0000 to 0002, one less than the id.
        for (int id = 1; id <= 3; ++id) {
            const QString code = QStringLiteral("%1").arg(id - 1, 4, 10, QLatin1Char('0'));
            Sql::run(QStringLiteral("INSERT INTO tsc VALUES (?, 'C', '唐', '0001', '李白', ?, ?)"),
                     {id, code, QStringLiteral("诗%1").arg(id)}, QStringLiteral("restart_setup"));
            Sql::run(QStringLiteral("INSERT INTO poem VALUES (?, 'C', '0001', ?, '', '')"),
                     {id, code}, QStringLiteral("restart_setup"));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("restart_setup"));

    // Connected only now, after the environment points at the private server and its tables are
    // filled.
    LumoWidget w(connectReader(), nullptr, "Lumo Widget");
    w.initialize();
    QSignalSpy index(&w, &LumoWidget::poemIndex);
    w.recordNumberChosen(1);
    QCOMPARE(index.last().at(0).toInt(), 1);

    QVERIFY(server.stop());
    // Against the stopped server the step does nothing (and returns: a hang would end the
    // test at its time-out).
    index.clear();
    w.recordNext();
    QVERIFY(index.isEmpty());

    QVERIFY(server.start());
    QTest::qWait(1100);
    w.recordNext();
    QVERIFY(!index.isEmpty());
    // Poem 2 and not 3: the step that failed while the server was down did not move the reader's
    // place.
    QCOMPARE(index.last().at(0).toInt(), 2);
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
