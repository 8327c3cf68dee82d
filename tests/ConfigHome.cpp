/*
 * Redirects the process's settings folder for the object's lifetime. The constructor copies the
 * present settings file before it changes the environment, and the destructor restores the
 * variable.
 */
#include "tests/ConfigHome.h"

#include "db/DbSettings.h"

#include <QDir>
#include <QFile>

ConfigHome::ConfigHome()
{
    hadPrevious = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    previous = qgetenv("XDG_CONFIG_HOME");
    const QString conf = DbSettings::configPath();
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("lumo")))
        return;
    const QString copy = file(QStringLiteral("lumo.conf"));
    // A missing settings file is fine; a failed copy or mode change is not.
    valid = !QFile::exists(conf)
        || (QFile::copy(conf, copy) && QFile::setPermissions(copy, QFile::permissions(conf)));
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
}

ConfigHome::~ConfigHome()
{
    // A variable that was unset is removed again, not left empty.
    if (hadPrevious)
        qputenv("XDG_CONFIG_HOME", previous);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString ConfigHome::file(const QString &name) const
{
    return folder.path() + QStringLiteral("/lumo/") + name;
}
