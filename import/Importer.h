#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

class Progress;

// The whole run of lumo-import: read and check the package and the reader's own
// collections (collections.conf), give out codes and ids, load new tables and swap them
// in. Returns the exit status.
class Importer
{
    Q_DECLARE_TR_FUNCTIONS(Importer)

public:
    struct Summary
    {
        qint64 poems = 0;
        int poets = 0;
        int biographies = 0;
        int memos = 0;
        int mergedSongPoets = 0;
        QMap<QString, int> skipped;
        QMap<QString, int> cut; // table.column -> texts cut to fit
        QMap<QString, QString> anthologies; // tag -> "matched/loaded/entries"
        int loosePoems = 0; // anthology poems found in no corpus, loaded as poems
        int collections = 0; // the reader's own (collections.conf)
        int collectionPoems = 0;
        int anthologyTexts = 0; // anthology texts kept beside the corpus texts
        int repeatGroups = 0; // 重出: texts carried more than once, and their poems
        int repeatPoems = 0;
        // Old tables of the search index that could not be dropped, with the reason.
        QStringList leftOver;
        qint64 readMs = 0;
        qint64 loadMs = 0;
    };

    // The settings file to connect with (lumo-import --config); without one the importer's
    // settings are found as DbSettings::forImporter() finds them.
    void setSettingsFile(const QString &file) { settingsFile = file; }
    // `progress` may be null (no progress output).
    int run(const QString &packageFolder, Progress *progress = nullptr);
    // Builds the search index anew from the reading tables as they are (lumo-import
    // --rebuild-search): after a broken index, or for tables filled by other means.
    int rebuildSearch(Progress *progress = nullptr);
    QString error() const { return message; }
    const Summary &summary() const { return result; }
    QString summaryText() const;
    // The summary's note of leftOver, empty when there are none.
    QString leftOverText() const;

private:
    QString message;
    Summary result;
    QString settingsFile;
};
