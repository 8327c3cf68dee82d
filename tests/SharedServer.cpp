/*
 * Runs a shared server for one test by calling the lumo-db script. start(), stop() and answer() go
 * through lumoDb(), which adds --dir with folder() so that they reach the same instance. The
 * settings, the readers' homes and the data lie under one temporary folder, and the port is chosen
 * at the first start and then kept.
 */
#include "tests/SharedServer.h"

#include <QProcess>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port that nothing listens on now: the kernel's choice for a socket bound to port 0.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    // The socket is closed by now, so that the server can bind the port. A failed bind or
    // getsockname leaves 0, with which start() runs no script and reports false; the next start()
    // tries for a port again.
    return port;
}

} // namespace

// QTemporaryDir replaces the XXXXXX, so servers of tests running side by side do not share a
// folder.
SharedServer::SharedServer() : dir(QStringLiteral("/tmp/lumo-shared.XXXXXX")) { }

SharedServer::~SharedServer()
{
    // This runs before the member dir is destroyed, so the server is told to stop while its folder
    // still exists.
    stop();
}

bool SharedServer::start()
{
    // Started again, it listens where it did.
    if (tcpPort == 0)
        tcpPort = freePort();
    QString output;
    return tcpPort > 0
        && lumoDb({QStringLiteral("start"), QStringLiteral("--shared"), QStringLiteral("--bind"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(tcpPort),
                   QStringLiteral("--config"), adminSettings()},
                  &output)
        == 0;
}

bool SharedServer::stop()
{
    QString output;
    return lumoDb({QStringLiteral("stop")}, &output) == 0;
}

QString SharedServer::adminSettings() const
{
    return dir.filePath(QStringLiteral("admin/lumo.conf"));
}

QString SharedServer::readerHome(const QString &name) const
{
    return dir.filePath(QStringLiteral("readers/") + name);
}

QString SharedServer::readerSettings(const QString &name) const
{
    return readerHome(name) + QStringLiteral("/lumo/lumo.conf");
}

QString SharedServer::folder() const
{
    return dir.filePath(QStringLiteral("db"));
}

int SharedServer::lumoDb(const QStringList &arguments, QString *output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(LUMO_DB_SCRIPT)} + arguments
                + QStringList{QStringLiteral("--dir"), folder()});
    // Closes the script's standard input: anything in it that reads from there gets end of file
    // instead of waiting.
    p.closeWriteChannel();
    // After three minutes -1 is returned and *output stays as the caller left it. OUTPUT must not
    // be null, since it is written without a check.
    if (!p.waitForFinished(180000))
        return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

std::optional<QString> SharedServer::answer(const QString &sql) const
{
    QString output;
    if (lumoDb({QStringLiteral("query"), sql}, &output) != 0)
        return std::nullopt;
    // An empty string means the SQL succeeded and printed nothing but white space; only a failure
    // gives nullopt.
    return output.trimmed();
}
