#include "import/PackageManifest.h"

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
    const bool carried = QFileInfo::exists(own);
    QFile file(carried ? own : compiledIn);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            tr("%1: cannot read: %2").arg(carried ? ownFileName() : compiledIn, file.errorString());
        return std::nullopt;
    }
    std::optional<PackageManifest> m = fromJson(file.readAll(), error);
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

std::optional<PackageManifest> PackageManifest::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parse;
    const QJsonObject o = QJsonDocument::fromJson(json, &parse).object();
    const QJsonArray files = o.value(QLatin1String("files")).toArray();
    PackageManifest m;
    m.name = o.value(QLatin1String("name")).toString();
    m.version = o.value(QLatin1String("version")).toString();
    for (const QJsonValue &f : files)
        m.files << f.toString();
    if (parse.error != QJsonParseError::NoError || m.name.isEmpty() || m.version.isEmpty()
        || m.files.isEmpty() || m.files.contains(QString())) {
        *error = tr("not a list of the package's files (name, version, files)");
        return std::nullopt;
    }
    return m;
}

QByteArray PackageManifest::toJson() const
{
    QJsonObject o;
    o.insert(QLatin1String("name"), name);
    o.insert(QLatin1String("version"), version);
    o.insert(QLatin1String("files"), QJsonArray::fromStringList(files));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}
