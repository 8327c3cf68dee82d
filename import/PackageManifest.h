#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The files of one version of the chinese-poetry package that the import reads, as paths
// under dist/, each with its size and SHA-256. Each must be there exactly as listed: a
// file gone missing, or one record fewer in a file, would shift every later code and so
// point bookmarks at other poems. The list of the version the importer reads is compiled
// in; a package that carries a list of its own (ownFileName(), as the tests' small
// packages do) is read by that.
class PackageManifest
{
    Q_DECLARE_TR_FUNCTIONS(PackageManifest)

public:
    struct Sum
    {
        qint64 size = -1;
        QByteArray sha256; // in hex
        bool operator==(const Sum &o) const { return size == o.size && sha256 == o.sha256; }
    };

    QString name;
    QString version;
    QStringList files;
    // By file, every one of them.
    QHash<QString, Sum> sums;

    static Sum sumOf(const QByteArray &bytes);
    // Empty when the bytes are those that the list gives for the file; otherwise what
    // differs.
    QString mismatch(const QString &file, const QByteArray &bytes) const;

    static QString ownFileName();
    // The list for the package in `folder`, once its package.json names the package
    // and the version of that list.
    static std::optional<PackageManifest> forPackage(const QString &folder, QString *error);
    // The name and the version that the package's package.json gives, without files.
    static std::optional<PackageManifest> described(const QString &folder, QString *error);

    static std::optional<PackageManifest> fromJson(const QByteArray &json, QString *error);
    QByteArray toJson() const;
};
