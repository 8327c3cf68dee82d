#include "import/EngineFiles.h"

#include "db/Sql.h"
#include "setup/Installation.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

QString EngineFiles::missing(const QString &table, const QString &connection)
{
    // Where the server has the function, Groonga was asked through it (EngineObjects).
    const QSqlQuery function =
        Sql::run(QStringLiteral("SELECT mroonga_command('status')"), {}, connection);
    if (function.lastError().nativeErrorCode() != QLatin1String("1305"))
        return QString();
    QSqlQuery where = Sql::run(QStringLiteral("SELECT @@datadir, DATABASE()"), {}, connection);
    if (where.lastError().isValid() || !where.next())
        return QString();
    // lumo-db keeps the server's data in DIR/mariadb; a server of any other making, or one
    // on another machine, is not looked into.
    const QDir data(where.value(0).toString());
    const QString database = where.value(1).toString();
    if (data.dirName() != QLatin1String("mariadb") || !data.exists() || database.isEmpty())
        return QString();
    const QString script = Installation::here().databaseScript();
    if (script.isEmpty())
        return QString();
    QProcess check;
    check.start(script,
                {QStringLiteral("check-search"), table, QStringLiteral("--dir"),
                 QFileInfo(data.absolutePath()).absolutePath(), QStringLiteral("--database"),
                 database});
    if (!check.waitForFinished(60000) || check.exitStatus() != QProcess::NormalExit
        || check.exitCode() != 0) {
        check.kill();
        check.waitForFinished();
        return QString();
    }
    // "TABLE OBJECT" for a table with a file gone, nothing when every file is there.
    const QString line =
        QString::fromUtf8(check.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    const QStringList said = line.split(QLatin1Char(' '));
    return said.size() == 2 && said.at(0) == table ? said.at(1) : QString();
}
