#pragma once

#include <QString>

// Groonga's own objects behind a Mroonga table (the table, its full-text indexes), asked of
// Groonga through mroonga_command without opening the table: one whose file is gone is
// still registered, but cannot be inspected, and opening the table or selecting from it
// would crash the server. On a server without mroonga_command nothing is known here.
class EngineObjects
{
public:
    // The first of the table's engine objects whose file is missing; empty when all are
    // there or when the server cannot say.
    static QString missing(const QString &table, const QString &connection);
};
