#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// Whether the database server's data folder has room for what an import or a rebuild is
// about to write. A disk that fills half-way crashes the server (Mroonga's files are
// mapped into memory, and a write past the end of the disk kills it with SIGBUS), so the
// import looks first, where it can: when the server's data folder is on this machine.
//
// The need is estimated from the texts to be written, by factors measured on the whole
// collection (344,992 poems, 144 MB of texts in UTF-8): a re-import grew the data folder
// by about 880 MB at its peak, the new tables beside the old ones until the swap, six
// times the texts; a rebuild of the index alone grew it by about 620 MB, eight times the
// 79 MB of titles, names and texts that it indexes. The estimate takes a quarter more,
// and 64 MB for the server's own files and logs.
class DiskSpace
{
    Q_DECLARE_TR_FUNCTIONS(DiskSpace)

public:
    // Bytes of a text in UTF-8, as the server stores it.
    static qint64 utf8Size(const QString &text);
    // What an import of reading tables holding `textBytes`, of which `indexedBytes` go into
    // the search index, needs; what a rebuild of the index alone needs.
    static qint64 importNeed(qint64 textBytes);
    static qint64 rebuildNeed(qint64 indexedBytes);

    // Empty when there is room, or when the data folder cannot be seen from here (another
    // machine, or a folder this user cannot reach); else the refusal.
    static QString shortage(const QString &connection, qint64 need);
    // The refusal: how much is needed, how much is free, and where.
    static QString refusal(qint64 need, qint64 free, const QString &folder);
    // The free bytes of the folder, when it is on this machine and reachable.
    static std::optional<qint64> freeBytes(const QString &folder);
};
