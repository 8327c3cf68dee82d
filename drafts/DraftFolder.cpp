/*
 * Keeps drafts as JSON files, one per draft id, in a folder that several owners may share. The
 * owner's hash and the id make up the file name, so keep(), holds() and forget() reach the same
 * file without a listing, and keeping an id again replaces its file. kept() narrows the listing by
 * that hash and then compares the full owner stored inside. No list is held in memory: each call
 * looks at the disk.
 */
#include "drafts/DraftFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>

#include <algorithm>

DraftFolder::DraftFolder(const QString &ownerName, const QString &path)
    : owner(ownerName), folder(path)
{
}

QString DraftFolder::defaultPath()
{
    // Qt 6.4 has no StateLocation: the XDG base directory rule, by hand. A relative value
    // is to be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/lumo/drafts");
}

QString DraftFolder::ownerOf(const QString &connection)
{
    // The false keeps this lookup from opening a closed connection; only its settings are read,
    // giving for example reader@localhost:5432/poems.
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    return QStringLiteral("%1@%2:%3/%4")
        .arg(db.userName(), db.hostName().isEmpty() ? QStringLiteral("localhost") : db.hostName())
        .arg(db.port())
        .arg(db.databaseName());
}

// Twelve hex digits are 48 bits of the hash, short enough that kept() still checks the whole
// owner. Changing this makes existing files unfindable.
QString DraftFolder::prefix() const
{
    // A short mark of the owner in the name, so that a folder shared by several is read
    // without opening the others' files.
    return QString::fromLatin1(
               QCryptographicHash::hash(owner.toUtf8(), QCryptographicHash::Sha1).toHex().left(12))
        + QLatin1Char('-');
}

QString DraftFolder::fileOf(qint64 id) const
{
    return folder + QLatin1Char('/') + prefix() + QString::number(id) + QStringLiteral(".json");
}

bool DraftFolder::keep(const Draft &draft, QString *reason) const
{
    if (!QDir().mkpath(folder)) {
        if (reason)
            *reason = QStringLiteral("cannot make %1").arg(folder);
        return false;
    }
    QJsonObject o;
    o.insert(QStringLiteral("owner"), owner);
    // Written as a string because a JSON number is commonly read as a double, exact only up to
    // 2^53. kept() reads it back as a string too.
    o.insert(QStringLiteral("id"), QString::number(draft.id));
    o.insert(QStringLiteral("title"), draft.title);
    o.insert(QStringLiteral("text"), draft.text);
    o.insert(QStringLiteral("created"), draft.created.toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("changed"), draft.changed.toString(Qt::ISODateWithMs));
    // QSaveFile writes beside the file and renames it over the old one on commit.
    QSaveFile file(fileOf(draft.id));
    // The first step to fail skips the rest, and without a successful commit the earlier file
    // stays in place.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(o).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

QList<Draft> DraftFolder::kept() const
{
    QList<Draft> drafts;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({prefix() + QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Content that does not parse gives an empty object, whose id reads as 0, so such a file
        // is passed over rather than ending the listing.
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        if (o.value(QStringLiteral("owner")).toString() != owner)
            continue;
        Draft d;
        d.id = o.value(QStringLiteral("id")).toString().toLongLong();
        if (d.id <= 0)
            continue;
        d.title = o.value(QStringLiteral("title")).toString();
        d.text = o.value(QStringLiteral("text")).toString();
        d.created =
            QDateTime::fromString(o.value(QStringLiteral("created")).toString(), Qt::ISODateWithMs);
        d.changed =
            QDateTime::fromString(o.value(QStringLiteral("changed")).toString(), Qt::ISODateWithMs);
        drafts.append(d);
    }
    // Drafts changed at the same moment stay in file name order.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft &a, const Draft &b) { return a.changed < b.changed; });
    return drafts;
}

// Goes by the name alone; the file may still be one that kept() skips.
bool DraftFolder::holds(qint64 id) const
{
    return QFileInfo::exists(fileOf(id));
}

void DraftFolder::forget(qint64 id) const
{
    QFile::remove(fileOf(id));
}
