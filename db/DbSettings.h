#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Where the database is and who we are on it. Read from the settings file
// (group "database" of ~/.config/lumo/lumo.conf), then overridden by LUMO_DB_* variables.
// The password is only ever handed to the driver: never print or log it.
class DbSettings
{
public:
    QString name = QStringLiteral("lumo");
    QString user = QStringLiteral("lumo");
    QString password;
    QString host;
    QString socket;
    int port = 0;
    // TLS to a shared server: the CA file of that server's own authority ("ssl_ca", beside
    // the settings file when it names no folder), and
    // whether a session without TLS is refused ("ssl" = "required"). Qt 6.4's driver takes
    // the CA, and the connector then checks the server's chain against it; it has no way to
    // ask for the host name to be checked.
    QString sslCa;
    bool sslRequired = false;
    // Seconds: how long a connect waits, and how long a reader's statement waits for its
    // answer ("timeout" in the file, LUMO_DB_TIMEOUT). The tests of an outage shorten it.
    int timeout = 5;

    // Whom a connection serves. The reader's statements are bounded, so that a frozen or
    // locked server cannot freeze the window for long; the importer's are not: one of its
    // index builds takes tens of seconds.
    enum class Use { Unbounded, Reader };

    static QString configPath();
    static DbSettings load();
    // The settings of one file, then the LUMO_DB_* variables.
    static DbSettings load(const QString &file);
    // The importer's: FILE when given (lumo-import --config); else those of the private
    // instance's importer, importer.conf beside the socket that the settings name, when
    // there is one; else the settings as load() finds them.
    static DbSettings forImporter(const QString &file = QString());

    // Where the server is, for the reader to see: "host:port" or the socket's path.
    QString server() const;

    void applyTo(QSqlDatabase &db, Use use = Use::Unbounded) const;
    // What the reader's session runs after each connect: a lock held elsewhere (LOCK
    // TABLES, a row lock) is waited for only briefly, shorter than the read time-out.
    QStringList readerSession() const;
    // Seconds a reader's session waits for a lock: three fifths of the time-out.
    int lockWait() const;
};
