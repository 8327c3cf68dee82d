/*
 * Estimates the bytes an import or a rebuild will need and compares them with the free space of
 * the server's disk. shortage() asks the server for its data folder and host name, reads the free
 * space if that folder is here, and words a refusal only when the need is greater. Whatever it
 * cannot find out counts as no shortage.
 */
#include "import/DiskSpace.h"

#include "db/Sql.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QSysInfo>

namespace {

constexpr qint64 megabyte = 1024 * 1024;
constexpr qint64 serverFiles = 64 * megabyte;

} // namespace

qint64 DiskSpace::utf8Size(const QString &text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is four bytes, two for each half.
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    }
    return bytes;
}

qint64 DiskSpace::importNeed(qint64 textBytes)
{
    // For 144 MB of texts: 144 * 6 * 5 / 4 + 64 = 1144 MB.
    return textBytes * 6 * 5 / 4 + serverFiles;
}

qint64 DiskSpace::rebuildNeed(qint64 indexedBytes)
{
    // For 79 MB indexed: 79 * 8 * 5 / 4 + 64 = 854 MB.
    return indexedBytes * 8 * 5 / 4 + serverFiles;
}

std::optional<qint64> DiskSpace::freeBytes(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}

QString DiskSpace::refusal(qint64 need, qint64 free, const QString &folder)
{
    // The need is rounded up and the free space down, so a shortfall under 1 MB still shows: 100.5
    // against 100.2 reads 101 and 100.
    return tr("not enough free space in the database server's data folder %1: this needs about "
              "%2 MB, and %3 MB are free. Free some space there and run it again.")
        .arg(folder)
        .arg((need + megabyte - 1) / megabyte)
        .arg(free / megabyte);
}

QString DiskSpace::shortage(const QString &connection, qint64 need)
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT @@datadir, @@hostname"), {}, connection);
    if (q.lastError().isValid() || !q.next())
        return QString();
    const QString folder = q.value(0).toString();
    // The same name and a folder of that name here: the server's own disk.
    if (q.value(1).toString() != QSysInfo::machineHostName())
        return QString();
    const std::optional<qint64> free = freeBytes(folder);
    if (!free || *free >= need)
        return QString();
    return refusal(need, *free, folder);
}
