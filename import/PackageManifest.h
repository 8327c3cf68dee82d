#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// The files of one version of the chinese-poetry package that the import reads, as paths
// under dist/. Each must be there: a file gone missing would shift every later code and
// so point bookmarks at other poems. The list of the version the importer reads is
// compiled in; a package that carries a list of its own (ownFileName(), as the tests'
// small packages do) is read by that.
class PackageManifest
{
    Q_DECLARE_TR_FUNCTIONS(PackageManifest)

public:
    QString name;
    QString version;
    QStringList files;

    static QString ownFileName();
    // The list for the package in `folder`, once its package.json names the package
    // and the version of that list.
    static std::optional<PackageManifest> forPackage(const QString &folder, QString *error);
    // The name and the version that the package's package.json gives, without files.
    static std::optional<PackageManifest> described(const QString &folder, QString *error);

    static std::optional<PackageManifest> fromJson(const QByteArray &json, QString *error);
    QByteArray toJson() const;
};
