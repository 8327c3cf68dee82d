/*
 * Runs a database server in a folder of its own by calling a script through bash, and suspends it
 * with signals to imitate a server that no longer answers. script() adds the data folder to each
 * command; start(), stop() and query() go through it and report only success. freeze() and thaw()
 * signal the process named in the server's pid file, and the frozen flag records that a wake-up is
 * still due.
 */
#include "tests/PrivateServer.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

QString quoted(const QString &s)
{
    QString q = s;
    // Inside single quotes a shell escapes nothing, so each quote ends the quoting, adds an
    // escaped one and begins again: it's becomes 'it'\''s'.
    q.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

} // namespace

PrivateServer::PrivateServer(const QString &folder, const QString &parent)
    : dir(parent + QStringLiteral("/lumo-server.XXXXXX")), data(dir.filePath(folder))
{
}

PrivateServer::~PrivateServer()
{
    // A suspended server cannot carry out a shutdown, so it is woken first.
    thaw();
    stop();
}

bool PrivateServer::script(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(LUMO_DB_SCRIPT)} + arguments
                + QStringList{QStringLiteral("--dir"), data});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrivateServer::start()
{
    // This file is lumo/lumo.conf under configHome(), the folder that run() gives its programs as
    // XDG_CONFIG_HOME.
    return script({QStringLiteral("start"), QStringLiteral("--admin"), QStringLiteral("--config"),
                   dir.filePath(QStringLiteral("config/lumo/lumo.conf"))});
}

bool PrivateServer::stop()
{
    return script({QStringLiteral("stop")});
}

// Gives 0 when the file is missing or holds no number. Callers must rule that out before kill(),
// where 0 means the caller's whole process group.
qint64 PrivateServer::pid() const
{
    QFile file(data + QStringLiteral("/mysqld.pid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

bool PrivateServer::freeze()
{
    const qint64 server = pid();
    if (server <= 0 || ::kill(pid_t(server), SIGSTOP) != 0)
        return false;
    // Set once the signal is sent, so that thaw() wakes the server even if the wait below gives up
    // after its 500 rounds of 10 ms.
    frozen = true;
    // kill() returns before the process has stopped; one more answered statement would
    // make the test a race.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(server));
    for (int i = 0; i < 500; ++i) {
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            stat.close();
            // The state letter follows the command name, which stands in parentheses and may
            // itself contain some, hence the search from the end. In "42 (mariadbd) T 1" the last
            // one is at 12 and the letter at 14.
            const qsizetype end = line.lastIndexOf(')');
            if (end > 0 && line.mid(end + 2, 1) == "T")
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}

bool PrivateServer::thaw()
{
    if (!frozen)
        return true;
    frozen = false;
    const qint64 server = pid();
    return server > 0 && ::kill(pid_t(server), SIGCONT) == 0;
}

QString PrivateServer::configHome() const
{
    return dir.filePath(QStringLiteral("config"));
}

bool PrivateServer::query(const QString &sql)
{
    return script({QStringLiteral("query"), sql});
}

// Keeps what the script prints, unlike query(). Empty output is still an answer; only a failed run
// gives nullopt.
std::optional<QString> PrivateServer::answer(const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("bash"),
            {QStringLiteral(LUMO_DB_SCRIPT), QStringLiteral("query"), sql, QStringLiteral("--dir"),
             data});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

int PrivateServer::run(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables are removed so that the test's own environment does not compete with the
    // settings under configHome(). keys() returns a separate list, so removing entries during the
    // loop is fine.
    for (const QString &name : env.keys())
        if (name.startsWith(QLatin1String("LUMO_DB_")))
            env.remove(name);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // After a timeout of five minutes the output is left untouched; a crash also gives -1, but
    // with its output filled in.
    if (!p.waitForFinished(300000))
        return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString PrivateServer::dataFolder() const
{
    return data + QStringLiteral("/mariadb");
}

QString PrivateServer::thawCommand() const
{
    // The id is fixed in the text now, so the command fits only the server running at this moment.
    return QStringLiteral("kill -CONT %1").arg(pid());
}

QString PrivateServer::queryCommand(const QString &sql) const
{
    // One arg() call with three strings replaces the markers in a single pass, so a %1 or %3
    // inside the SQL stays as it is.
    return QStringLiteral("bash %1 query %2 --dir %3")
        .arg(quoted(QStringLiteral(LUMO_DB_SCRIPT)), quoted(sql), quoted(data));
}
