/*
 * Locates an unpacked package folder and builds the npm command that fetches one. A folder counts
 * as the package when it has a dist directory, and known() and resolve() both rely on that one
 * test. npmArguments() installs under the cache folder, and fetchedFolder() names the place where
 * the result then appears.
 */
#include "setup/PoetryPackage.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool holdsDist(const QString &folder)
{
    // Without the empty check, an empty folder would test /dist at the root of the file system.
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/dist")).isDir();
}

} // namespace

QString PoetryPackage::name()
{
    return QStringLiteral("chinese-poetry@2.0.1");
}

QString PoetryPackage::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/lumo/poetry");
}

QString PoetryPackage::fetchedFolder()
{
    return cacheFolder() + QStringLiteral("/node_modules/chinese-poetry");
}

QString PoetryPackage::known()
{
    const QString given = qEnvironmentVariable("LUMO_POETRY_PACKAGE");
    if (holdsDist(given))
        return QDir(given).absolutePath();
    return holdsDist(fetchedFolder()) ? fetchedFolder() : QString();
}

QString PoetryPackage::resolve(const QString &chosen)
{
    // QDir takes an empty path as the current directory, which nobody chose.
    if (chosen.isEmpty())
        return QString();
    const QDir dir(chosen);
    // The first match wins. For a chosen /a/pkg/dist the first candidate fails unless it holds
    // another dist, and the second gives /a/pkg.
    const QString candidates[] = {
        dir.absolutePath(),
        QFileInfo(dir.absolutePath()).fileName() == QLatin1String("dist")
            ? QFileInfo(dir.absolutePath()).path()
            : QString(),
        dir.absoluteFilePath(QStringLiteral("node_modules/chinese-poetry")),
    };
    for (const QString &c : candidates) {
        if (holdsDist(c))
            return QDir::cleanPath(c);
    }
    return QString();
}

QString PoetryPackage::npm()
{
    const QString inPath = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (!inPath.isEmpty())
        return inPath;
    return QStandardPaths::findExecutable(
        QStringLiteral("npm"), {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")});
}

QStringList PoetryPackage::npmArguments()
{
    return {QStringLiteral("install"),
            QStringLiteral("--no-audit"),
            QStringLiteral("--no-fund"),
            QStringLiteral("--loglevel=http"),
            QStringLiteral("--prefix"),
            cacheFolder(),
            name()};
}
