#include "db/DbSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

void override(QString &value, const char *variable)
{
    if (qEnvironmentVariableIsSet(variable))
        value = qEnvironmentVariable(variable);
}

// A value as written. The settings file quotes its values; an unquoted one holding a comma
// comes back from QSettings as a list, which is put together again.
QString text(const QSettings &file, const QString &key, const QString &fallback = QString())
{
    const QVariant value = file.value(key, fallback);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// The driver reads its options as one text cut at each ';' and trimmed at both ends, with
// no way to quote: a socket whose path holds a ';' (or begins or ends with a space) is
// reached through a link of Lumo's own in the runtime folder, named after the path.
QString optionSafe(const QString &socket)
{
    const auto safe = [](const QString &path) {
        return !path.contains(QLatin1Char(';')) && path.trimmed() == path;
    };
    if (safe(socket))
        return socket;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !safe(folder))
        folder = QDir::tempPath();
    const QString link = folder
        + QStringLiteral("/lumo-%1.sock")
              .arg(QString::fromLatin1(
                  QCryptographicHash::hash(socket.toUtf8(), QCryptographicHash::Sha1)
                      .toHex()
                      .left(16)));
    const auto linked = [&] {
        return QFileInfo(link).symLinkTarget() == QFileInfo(socket).absoluteFilePath();
    };
    if (linked())
        return link;
    QFile::remove(link);
    // Another process may have made the same link meanwhile.
    if (!QFile::link(socket, link) && !linked()) {
        qWarning("Cannot connect through the socket %s: its path holds a ';', and no link "
                 "to it could be made as %s",
                 qPrintable(socket), qPrintable(link));
        return socket;
    }
    return link;
}

} // namespace

QString DbSettings::configPath()
{
    // Honours XDG_CONFIG_HOME, so tests and other installs can keep their own file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/lumo/lumo.conf");
}

DbSettings DbSettings::load()
{
    return load(configPath());
}

DbSettings DbSettings::forImporter(const QString &file)
{
    if (!file.isEmpty())
        return load(file);
    const DbSettings reader = load();
    if (!reader.socket.isEmpty()) {
        const QString own =
            QFileInfo(reader.socket).absolutePath() + QStringLiteral("/importer.conf");
        if (QFileInfo(own).isReadable())
            return load(own);
    }
    return reader;
}

QString DbSettings::server() const
{
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return port > 0 ? QStringLiteral("%1:%2").arg(host).arg(port) : host;
    if (!socket.isEmpty())
        return socket;
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

DbSettings DbSettings::load(const QString &path)
{
    DbSettings s;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("database"));
    s.name = text(file, QStringLiteral("name"), s.name);
    s.user = text(file, QStringLiteral("user"), s.user);
    s.password = text(file, QStringLiteral("password"));
    s.host = text(file, QStringLiteral("host"));
    s.socket = text(file, QStringLiteral("socket"));
    s.port = file.value(QStringLiteral("port"), 0).toInt();
    s.timeout = file.value(QStringLiteral("timeout"), s.timeout).toInt();
    s.sslCa = text(file, QStringLiteral("ssl_ca"));
    // A CA named without a folder lies beside the settings: a reader's folder that
    // lumo-db add-reader wrote is copied to the reader's machine as it is.
    if (!s.sslCa.isEmpty() && QFileInfo(s.sslCa).isRelative())
        s.sslCa = QFileInfo(path).absoluteDir().absoluteFilePath(s.sslCa);
    QString ssl = text(file, QStringLiteral("ssl"));
    file.endGroup();

    override(s.name, "LUMO_DB_NAME");
    override(s.user, "LUMO_DB_USER");
    override(s.password, "LUMO_DB_PASSWORD");
    override(s.host, "LUMO_DB_HOST");
    override(s.socket, "LUMO_DB_SOCKET");
    if (qEnvironmentVariableIsSet("LUMO_DB_PORT"))
        s.port = qEnvironmentVariableIntValue("LUMO_DB_PORT");
    override(s.sslCa, "LUMO_DB_SSL_CA");
    override(ssl, "LUMO_DB_SSL");
    s.sslRequired = ssl.trimmed().compare(QLatin1String("required"), Qt::CaseInsensitive) == 0;
    if (qEnvironmentVariableIsSet("LUMO_DB_TIMEOUT"))
        s.timeout = qEnvironmentVariableIntValue("LUMO_DB_TIMEOUT");
    // The lock wait must end before the read time-out: two seconds at least.
    s.timeout = std::max(2, s.timeout);
    return s;
}

void DbSettings::applyTo(QSqlDatabase &db, Use use) const
{
    db.setDatabaseName(name);
    db.setUserName(user);
    db.setPassword(password);
    db.setHostName(host);
    if (port > 0)
        db.setPort(port);
    // A dead server must not freeze the window: give up connecting after a few seconds.
    QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeout)};
    // A server that stops answering in the middle: a reader's statement takes milliseconds.
    if (use == Use::Reader)
        options << QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(timeout)
                << QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(timeout);
    if (!socket.isEmpty())
        options << QStringLiteral("UNIX_SOCKET=") + optionSafe(socket);
    // With a CA the connector speaks TLS and checks the server's certificate against it.
    if (!sslCa.isEmpty())
        options << QStringLiteral("SSL_CA=") + sslCa;
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

int DbSettings::lockWait() const
{
    return std::max(1, timeout * 3 / 5);
}

QStringList DbSettings::readerSession() const
{
    // Both default to far longer: LOCK TABLES obeys lock_wait_timeout (a day), row locks
    // innodb_lock_wait_timeout (50 s).
    return {QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1")
                .arg(lockWait())};
}
