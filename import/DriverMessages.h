#pragma once

#include <QString>

// Qt's MySQL driver writes a line for every prepared statement that it cannot free once
// the connection is gone: after a lost connection, one for each batch of the import's
// that was in flight, none saying more than the import's own error ("Lost connection to
// server during query"). lumo-import leaves those lines out; every other message passes
// to the handler before.
class DriverMessages
{
public:
    static void install();
    static bool isNoise(const QString &message);
};
