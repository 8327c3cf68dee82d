#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A classroom's shared server of one test's own: scripts/lumo-db start --shared on
// 127.0.0.1 and a free port, with TLS, its CA of its own, and readers added with their own
// settings folders. Stopped on destruction.
class SharedServer
{
public:
    SharedServer();
    ~SharedServer();

    bool start();
    bool stop();
    int port() const { return tcpPort; }
    // The administrator's settings that start wrote (the importer's account).
    QString adminSettings() const;
    // The folder for XDG_CONFIG_HOME whose lumo/lumo.conf add-reader wrote for NAME.
    QString readerHome(const QString &name) const;
    QString readerSettings(const QString &name) const;
    // The instance's folder (lumo-db --dir) and its TLS files.
    QString folder() const;

    // scripts/lumo-db COMMAND ... --dir FOLDER: its exit status and what it wrote.
    int lumoDb(const QStringList &arguments, QString *output) const;
    // Runs SQL as the instance's administrator: what it printed, nullopt when it failed.
    std::optional<QString> answer(const QString &sql) const;

private:
    QTemporaryDir dir;
    int tcpPort = 0;
};
