#pragma once

#include <QString>
#include <QStringList>

// The chinese-poetry package that the importer reads: where npm puts it for Lumo, how npm
// is asked for it, and which folder of a user's choice holds it.
class PoetryPackage
{
public:
    // The npm package and version the importer supports.
    static QString name();
    // npm's folder for Lumo, $XDG_CACHE_HOME/lumo/poetry, and the package in it.
    static QString cacheFolder();
    static QString fetchedFolder();
    // A package at hand: LUMO_POETRY_PACKAGE, else the one fetched before; or empty.
    static QString known();
    // The package folder (the one holding dist/) for a folder the user chose: itself, its
    // parent when dist/ was chosen, or the package inside an npm folder; empty if none.
    static QString resolve(const QString &chosen);
    // npm from PATH or the usual folders; empty when it is not installed.
    static QString npm();
    static QStringList npmArguments();
};
