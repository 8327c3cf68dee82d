#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Whether OpenCC can load each configuration and table Lumo uses, known before any of them
// is opened in this process. A damaged dictionary makes OpenCC throw, or read past its
// buffers and crash where no catch helps, so a child process (a fork that runs nothing but
// OpenCC) loads every one of them first. Its verdict is kept in the cache folder
// ($XDG_CACHE_HOME/lumo/opencc.ini), keyed by the data folder and the sizes and times of
// its files, so that the child runs again only when a file has changed.
class OpenCCCheck
{
public:
    // What Lumo loads: the two configurations (with their dictionaries) and the character
    // tables of CharacterForms, by name ("s2t.json", "TWVariants").
    static const QStringList &items();

    // Why `item` of the data folder (empty: OpenCC's own) cannot be loaded; empty when it
    // can. The first call for a folder checks every item at once.
    static QString failure(const QString &dataFolder, const QString &item);

    // The verdicts for every item, checked in child processes now: the cache is neither
    // read nor written.
    static QHash<QString, QString> check(const QString &dataFolder);

    // Drops the verdicts this process holds, as a new process starts: the cache is read
    // again.
    static void forget();

    // Child processes run by this process so far; a test tells a cached verdict by it.
    static int childRuns();

    // The folder OpenCC reads a configuration named without a path from.
    static QString folderOf(const QString &dataFolder);
};
