#pragma once

#include <QString>

class DbSettings;

// Lumo's own MariaDB instance of this user, as the private-database script (lumo-db)
// makes it: one folder, $XDG_DATA_HOME/lumo, with the data, the socket and the logs.
class PrivateInstance
{
public:
    explicit PrivateInstance(const QString &folder = defaultFolder());

    static QString defaultFolder();
    QString folder() const { return dir; }
    QString socket() const;
    // Whether it has been created: its data folder holds the server's own tables.
    bool exists() const;
    // Whether a server accepts connections on its socket.
    bool isRunning() const;

    // Whether settings lead to this instance: they are missing (no settings file, no
    // host or socket in the environment) or name its socket. Settings that name any other
    // server never do.
    bool isNamedBy(const DbSettings &settings, bool settingsFileExists) const;
    // Whether the reader starts it before connecting: LUMO_NO_AUTOSTART is not set (or
    // 0), the settings lead here, and it is not running or the settings file is lost
    // (the script writes it again).
    bool needsStart() const;
    static bool autostartOff();

private:
    QString dir;
};
