#pragma once

#include <QString>

// Where Lumo's helper programs are, seen from the running program's folder. Installed,
// lumo-import stands beside lumo and the private-database script in ../libexec/lumo; in
// a build folder, lumo-build.ini beside the program names both.
class Installation
{
public:
    explicit Installation(const QString &programFolder);
    // The running program's folder.
    static Installation here();

    // Full paths, or empty strings when they are not there.
    QString importer() const { return importerPath; }
    QString databaseScript() const { return scriptPath; }

private:
    QString importerPath;
    QString scriptPath;
};
