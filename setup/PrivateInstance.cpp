#include "setup/PrivateInstance.h"

#include "db/DbSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

PrivateInstance::PrivateInstance(const QString &folder) : dir(folder) { }

QString PrivateInstance::defaultFolder()
{
    // As the script has it: $XDG_DATA_HOME/lumo, by default ~/.local/share/lumo.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/lumo");
}

QString PrivateInstance::socket() const
{
    return dir + QStringLiteral("/mysqld.sock");
}

bool PrivateInstance::exists() const
{
    return QFileInfo(dir + QStringLiteral("/mariadb/mysql")).isDir();
}

bool PrivateInstance::isRunning() const
{
    // A connection to the socket is enough: a socket file left by a server that died
    // refuses it.
    const QByteArray path = QFile::encodeName(socket());
    sockaddr_un address{};
    if (path.size() >= int(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool open =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return open;
}

bool PrivateInstance::isNamedBy(const DbSettings &settings, bool settingsFileExists) const
{
    const bool local = settings.host.isEmpty() || settings.host == QLatin1String("localhost");
    if (!local)
        return false;
    if (settings.socket.isEmpty())
        return !settingsFileExists; // otherwise the driver's default: the system's server
    return QDir::cleanPath(QFileInfo(settings.socket).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(socket()).absoluteFilePath());
}

bool PrivateInstance::needsStart() const
{
    if (autostartOff())
        return false;
    // An empty file counts as lost, as the script has it.
    const bool fileExists = QFileInfo(DbSettings::configPath()).size() > 0;
    if (!isNamedBy(DbSettings::load(), fileExists))
        return false;
    return !fileExists || !isRunning();
}

bool PrivateInstance::autostartOff()
{
    const QByteArray value = qgetenv("LUMO_NO_AUTOSTART");
    return !value.isEmpty() && value != "0";
}
