// The settings of a connection to a shared server (TLS) and the importer's own settings:
// read from files only, no server.
#include "db/DbSettings.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

class TestDbSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tlsKeys();
    void caBesideTheFile();
    void importerBesideTheSocket();
    void importerGivenFile();

private:
    void write(const QString &path, const QByteArray &text);

    QTemporaryDir tmp;
};

void TestDbSettings::initTestCase()
{
    QVERIFY(tmp.isValid());
    // Only the files speak here.
    for (const char *name : {"LUMO_DB_NAME", "LUMO_DB_USER", "LUMO_DB_PASSWORD", "LUMO_DB_HOST",
                             "LUMO_DB_SOCKET", "LUMO_DB_PORT", "LUMO_DB_SSL", "LUMO_DB_SSL_CA"})
        qunsetenv(name);
    qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
}

void TestDbSettings::write(const QString &path, const QByteArray &text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void TestDbSettings::tlsKeys()
{
    const QString file = tmp.filePath(QStringLiteral("reader/lumo.conf"));
    write(file,
          "[database]\nuser=\"zhang\"\nhost=\"192.0.2.7\"\nport=3307\n"
          "ssl_ca=\"/etc/lumo/ca.pem\"\nssl=\"required\"\n");
    const DbSettings s = DbSettings::load(file);
    QCOMPARE(s.sslCa, QStringLiteral("/etc/lumo/ca.pem"));
    QVERIFY(s.sslRequired);
    QCOMPARE(s.server(), QStringLiteral("192.0.2.7:3307"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("tls"));
    s.applyTo(db, DbSettings::Use::Reader);
    QVERIFY2(db.connectOptions()
                 .split(QLatin1Char(';'))
                 .contains(QStringLiteral("SSL_CA=/etc/lumo/ca.pem")),
             qPrintable(db.connectOptions()));
    // Without them: no TLS asked for, none required.
    write(file, "[database]\nuser=\"zhang\"\n");
    const DbSettings plain = DbSettings::load(file);
    QVERIFY(plain.sslCa.isEmpty());
    QVERIFY(!plain.sslRequired);
    plain.applyTo(db);
    QVERIFY(!db.connectOptions().contains(QStringLiteral("SSL_")));
    // The environment wins, as for every key.
    qputenv("LUMO_DB_SSL", "required");
    QVERIFY(DbSettings::load(file).sslRequired);
    qunsetenv("LUMO_DB_SSL");
}

// A reader's folder moved to another machine: the CA named without a folder is beside it.
void TestDbSettings::caBesideTheFile()
{
    const QString file = tmp.filePath(QStringLiteral("moved/lumo/lumo.conf"));
    write(file, "[database]\nssl_ca=\"lumo-ca.pem\"\nssl=\"required\"\n");
    QCOMPARE(DbSettings::load(file).sslCa, tmp.filePath(QStringLiteral("moved/lumo/lumo-ca.pem")));
}

// The private instance's importer: importer.conf in the folder of the socket that the
// reader's settings name; without one, the reader's settings.
void TestDbSettings::importerBesideTheSocket()
{
    const QString instance = tmp.filePath(QStringLiteral("instance"));
    write(DbSettings::configPath(),
          QStringLiteral("[database]\nuser=\"lumo\"\nsocket=\"%1/mysqld.sock\"\n")
              .arg(instance)
              .toUtf8());
    QCOMPARE(DbSettings::forImporter().user, QStringLiteral("lumo"));
    write(instance + QStringLiteral("/importer.conf"),
          QStringLiteral(
              "[database]\nuser=\"lumo_import\"\npassword=\"p\"\nsocket=\"%1/mysqld.sock\"\n")
              .arg(instance)
              .toUtf8());
    const DbSettings importer = DbSettings::forImporter();
    QCOMPARE(importer.user, QStringLiteral("lumo_import"));
    QCOMPARE(importer.socket, instance + QStringLiteral("/mysqld.sock"));
    // The reader's own settings stay the reader's.
    QCOMPARE(DbSettings::load().user, QStringLiteral("lumo"));
}

void TestDbSettings::importerGivenFile()
{
    const QString file = tmp.filePath(QStringLiteral("admin/lumo.conf"));
    write(file, "[database]\nuser=\"lumo_import\"\nhost=\"\"\nsocket=\"/srv/lumo/mysqld.sock\"\n");
    const DbSettings s = DbSettings::forImporter(file);
    QCOMPARE(s.user, QStringLiteral("lumo_import"));
    QCOMPARE(s.socket, QStringLiteral("/srv/lumo/mysqld.sock"));
}

QTEST_MAIN(TestDbSettings)
#include "tst_dbsettings.moc"
