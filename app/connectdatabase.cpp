/*
 * Points Qt's default connection at the loaded settings and opens it, and builds a ReaderCore only
 * once that has worked. Settings, session and encryption rule are set before Sql::open, which is
 * given nothing but the connection's name.
 */
#include "app/connectdatabase.h"

#include "db/DbSettings.h"
#include "db/Sql.h"
#include "reader/ReaderCore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QtGlobal>

bool connectDatabase()
{
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    // Reuse the connection if it was registered already (a second browser in one process)
    // instead of replacing it, which Qt would complain about.
    QSqlDatabase db = QSqlDatabase::contains(name)
        ? QSqlDatabase::database(name, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"));
    // A connection taken over may still be open, and Qt uses changed settings only at the next
    // open.
    db.close();
    const DbSettings settings = DbSettings::load();
    settings.applyTo(db, DbSettings::Use::Reader);
    Sql::setSession(name, settings.readerSession());
    Sql::setEncryptionRequired(name, settings.sslRequired);
    if (Sql::open(name))
        return true;
    // A refusal has its own reason, reported with the server in place of the driver's error.
    const QString refused = Sql::refusal(name);
    if (!refused.isEmpty()) {
        qWarning("%s", qPrintable(QStringLiteral("Failed to open LUMO database: ") + refused));
        qWarning("%s", qPrintable(QStringLiteral("server: ") + settings.server()));
        return false;
    }
    qWarning(
        "%s",
        qPrintable(QStringLiteral("Failed to open LUMO database: ") + db.lastError().driverText()));
    qWarning("%s", qPrintable(db.lastError().databaseText()));
    return false;
}

std::unique_ptr<ReaderCore> connectReader()
{
    if (!connectDatabase())
        return nullptr;
    return std::make_unique<ReaderCore>();
}
