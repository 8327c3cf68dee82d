#pragma once

#include <QString>

class QSqlDatabase;

// Where the database is and who we are on it. Read from the settings file
// (group "database" of ~/.config/lumo/lumo.conf), then overridden by LUMO_DB_* variables.
// The password is only ever handed to the driver: never print or log it.
class DbSettings
{
public:
    QString name = QStringLiteral("lumo");
    QString user = QStringLiteral("lumo");
    QString password;
    QString host;
    QString socket;
    int port = 0;

    static QString configPath();
    static DbSettings load();

    void applyTo(QSqlDatabase &db) const;
};
