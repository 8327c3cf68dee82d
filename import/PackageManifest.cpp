/*
 * Decides whether a folder holds the very package version the importer reads, and whether a file's
 * bytes are the listed ones. forPackage() first takes name and version from package.json through
 * described(), then loads a list through fromJson() and compares the two. Afterwards mismatch()
 * checks single files against that list. Failures come back as an empty optional with the reason
 * in *error, which must not be null.
 */
#include "import/PackageManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// Written once by `lumo-import --manifest` from the package as npm delivers it.
const QString compiledIn = QStringLiteral(":/lumo/import/chinese-poetry-2.0.1.json");

// `path` is opened, while `shown` stands for it in the messages. Valid JSON whose top level is an
// array fails just as malformed JSON does.
std::optional<QJsonObject> jsonObject(const QString &path, const QString &shown, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = PackageManifest::tr("%1: cannot read: %2").arg(shown, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = PackageManifest::tr("%1: not a JSON object").arg(shown);
        return std::nullopt;
    }
    return doc.object();
}

} // namespace

QString PackageManifest::ownFileName()
{
    return QStringLiteral("lumo-manifest.json");
}

// Missing name or version keys are no error here and leave empty strings; forPackage() turns such
// a package away, since fromJson() accepts no list with either one empty.
std::optional<PackageManifest> PackageManifest::described(const QString &folder, QString *error)
{
    const QString path = QDir(folder).filePath(QStringLiteral("package.json"));
    if (!QFileInfo(QDir(folder).filePath(QStringLiteral("dist"))).isDir()
        || !QFileInfo::exists(path)) {
        *error = tr("%1 is not the chinese-poetry package (no package.json and dist/)").arg(folder);
        return std::nullopt;
    }
    const std::optional<QJsonObject> package =
        jsonObject(path, QStringLiteral("package.json"), error);
    if (!package)
        return std::nullopt;
    PackageManifest m;
    m.name = package->value(QLatin1String("name")).toString();
    m.version = package->value(QLatin1String("version")).toString();
    return m;
}

std::optional<PackageManifest> PackageManifest::forPackage(const QString &folder, QString *error)
{
    const std::optional<PackageManifest> package = described(folder, error);
    if (!package)
        return std::nullopt;
    const QString own = QDir(folder).filePath(ownFileName());
    // A list in the folder wins over the compiled-in one as soon as it exists: if it cannot be
    // read or parsed, the run stops rather than falling back.
    const bool carried = QFileInfo::exists(own);
    QFile file(carried ? own : compiledIn);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            tr("%1: cannot read: %2").arg(carried ? ownFileName() : compiledIn, file.errorString());
        return std::nullopt;
    }
    std::optional<PackageManifest> m = fromJson(file.readAll(), error);
    // fromJson() does not know where its bytes came from, so the file's name is put before its
    // message here.
    if (!m) {
        *error = (carried ? ownFileName() : compiledIn) + QStringLiteral(": ") + *error;
        return std::nullopt;
    }
    if (package->name != m->name || package->version != m->version) {
        *error = tr("%1 holds %2 %3; this importer reads %4 %5")
                     .arg(folder, package->name, package->version, m->name, m->version);
        return std::nullopt;
    }
    return m;
}

// Malformed JSON gives an empty object, so the loop runs over nothing and the single check at the
// end reports it. One bad entry rejects the whole list.
std::optional<PackageManifest> PackageManifest::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parse;
    const QJsonObject o = QJsonDocument::fromJson(json, &parse).object();
    const QJsonArray files = o.value(QLatin1String("files")).toArray();
    PackageManifest m;
    m.name = o.value(QLatin1String("name")).toString();
    m.version = o.value(QLatin1String("version")).toString();
    bool complete = true;
    for (const QJsonValue &f : files) {
        const QJsonObject entry = f.toObject();
        const QString path = entry.value(QLatin1String("path")).toString();
        Sum sum;
        // A size that is missing or no integer becomes -1 and fails the check below, while an
        // empty file's 0 passes.
        sum.size = entry.value(QLatin1String("size")).toInteger(-1);
        sum.sha256 = entry.value(QLatin1String("sha256")).toString().toLatin1();
        // SHA-256 is 32 bytes, so 64 hex digits. Only the length is checked here; the digits must
        // be lowercase to match, as toHex() writes them.
        complete = complete && !path.isEmpty() && sum.size >= 0 && sum.sha256.size() == 64;
        m.files << path;
        m.sums.insert(path, sum);
    }
    if (parse.error != QJsonParseError::NoError || m.name.isEmpty() || m.version.isEmpty()
        || m.files.isEmpty() || !complete) {
        *error = tr("not a list of the package's files (name, version, files with path, size "
                    "and sha256)");
        return std::nullopt;
    }
    return m;
}

// Walks `files` and not `sums`, because a QHash has no fixed order and the list should keep its
// own. The keys are those that fromJson() reads.
QByteArray PackageManifest::toJson() const
{
    QJsonArray list;
    for (const QString &f : files) {
        const Sum sum = sums.value(f);
        QJsonObject entry;
        entry.insert(QLatin1String("path"), f);
        entry.insert(QLatin1String("size"), sum.size);
        entry.insert(QLatin1String("sha256"), QString::fromLatin1(sum.sha256));
        list.append(entry);
    }
    QJsonObject o;
    o.insert(QLatin1String("name"), name);
    o.insert(QLatin1String("version"), version);
    o.insert(QLatin1String("files"), list);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

PackageManifest::Sum PackageManifest::sumOf(const QByteArray &bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
}

QString PackageManifest::mismatch(const QString &file, const QByteArray &bytes) const
{
    // A file that is not in the list gets a default Sum of size -1, which no real bytes can equal,
    // so it is reported as a mismatch.
    const Sum listed = sums.value(file);
    const Sum found = sumOf(bytes);
    if (found == listed)
        return QString();
    // The size is named first as the plainer difference: 1187 bytes against a listed 1200 gives
    // "1187 bytes instead of 1200". The hashes are shown only when the sizes agree.
    const QString what = found.size != listed.size
        ? tr("%1 bytes instead of %2").arg(found.size).arg(listed.size)
        : tr("SHA-256 %1 instead of %2")
              .arg(QString::fromLatin1(found.sha256), QString::fromLatin1(listed.sha256));
    return tr("%1: not the file of %2 %3 (%4); a changed file would move later poems to other "
              "codes")
        .arg(file, name, version, what);
}
