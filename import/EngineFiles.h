#pragma once

#include <QString>

// A Mroonga table's engine files, looked for by the private-database script (lumo-db
// check-search) in its own instance's data folder, where the server has no mroonga_command
// to ask Groonga through (a shared instance): Groonga's own program reads a copy of the
// database's record of its objects, outside the server, which opening a table whose file
// is gone would crash. Only for a server whose data folder is that of a lumo-db instance on
// this machine; of any other nothing is known here.
class EngineFiles
{
public:
    // The first of the table's engine objects whose file is missing; empty when all are
    // there, when it cannot be told, or when the server has mroonga_command (the server
    // answers "FUNCTION does not exist", 1305, on a shared instance).
    static QString missing(const QString &table, const QString &connection);
};
