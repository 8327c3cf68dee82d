#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A MariaDB server of one test's own (scripts/lumo-db in a temporary folder), for what the
// shared test server must not suffer: being stopped, frozen or locked under a reader.
// Its settings file makes the user "lumo" an administrator, so TestDb works on it too.
class PrivateServer
{
public:
    // FOLDER: the name of its data folder inside a temporary one, made in PARENT (a small
    // file system, for a full disk).
    explicit PrivateServer(const QString &folder = QStringLiteral("db"),
                           const QString &parent = QStringLiteral("/tmp"));
    // Stops the server, waking it first if it is frozen.
    ~PrivateServer();

    bool start();
    bool stop();
    // SIGSTOP to the server; returns once the process has stopped. thaw() sends SIGCONT.
    bool freeze();
    bool thaw();

    // The folder for XDG_CONFIG_HOME that holds the settings naming this server.
    QString configHome() const;
    // Runs SQL as the server's administrator.
    bool query(const QString &sql);
    // The same, with what it printed (tab-separated rows), or nullopt when it failed.
    std::optional<QString> answer(const QString &sql);
    // The server's data folder (its datadir).
    QString dataFolder() const;
    // Runs a program with the settings that name this server (and no LUMO_DB_* variable):
    // its exit status, -1 when it crashed or hung, and what it wrote.
    int run(const QString &program, const QStringList &arguments, QString *output) const;

    // Shell commands for a Rescue: wake the server; run SQL as its administrator.
    QString thawCommand() const;
    QString queryCommand(const QString &sql) const;

private:
    bool script(const QStringList &arguments);
    qint64 pid() const;

    QTemporaryDir dir;
    QString data;
    bool frozen = false;
};
