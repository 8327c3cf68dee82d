/*
 * Finds the helper programs once, at construction, and keeps their paths for the accessors. An ini
 * file in the program folder decides alone when it exists; otherwise fixed places relative to that
 * folder are tried.
 */
#include "setup/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString executable(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

Installation::Installation(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString build = folder.filePath(QStringLiteral("lumo-build.ini"));
    if (QFileInfo::exists(build)) {
        QSettings helpers(build, QSettings::IniFormat);
        importerPath = executable(helpers.value(QStringLiteral("helpers/importer")).toString());
        scriptPath = executable(helpers.value(QStringLiteral("helpers/script")).toString());
        // No fallback to the installed layout: an entry that is absent or names no executable file
        // leaves its path empty.
        return;
    }
    importerPath = executable(folder.filePath(QStringLiteral("lumo-import")));
    scriptPath = executable(folder.filePath(QStringLiteral("../" LUMO_SCRIPT_DIR "/lumo-db")));
}

Installation Installation::here()
{
    return Installation(QCoreApplication::applicationDirPath());
}
