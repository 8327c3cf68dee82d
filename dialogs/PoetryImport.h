#pragma once

#include <QCoreApplication>
#include <QString>

#include "setup/ImportProgress.h"
#include "setup/ImportRun.h"

#include <functional>

class QWidget;

// The reader's import of the chinese-poetry collection: asks where the package is (a
// folder, or npm fetches it), then runs lumo-import with its progress in a dialog that can
// cancel it. Every failure and a cancel end in a message that says why; the database is
// then as it was. It also adds a collection of the reader's own (collections.conf) and
// imports the package with it.
class PoetryImport
{
    Q_DECLARE_TR_FUNCTIONS(PoetryImport)

public:
    // True when a collection was imported.
    static bool run(QWidget *parent);

    // The steps, for a caller that knows the package already.
    static QString fetch(QWidget *parent, QString *folder);
    static QString import(QWidget *parent, const QString &folder);

    // 重建搜索索引…: `lumo-import --rebuild-search` in the same dialog; the reason when
    // it did not go through (the old index is then as it was), empty when it did.
    static QString rebuildSearch(QWidget *parent);

    // Lumo's own server keeps what an import made it allocate (1.7 GB resident after the
    // first one, 414 MB after a restart): when the settings lead to it, it is restarted, and
    // the reader connects again as after any restart. Empty on success or when there is
    // nothing to restart, else the reason.
    static QString restartInstance(QWidget *parent);

private:
    // Asks for the collection's folder, lists it in collections.conf and imports; a failed
    // import takes it off the list again.
    static bool addCollection(QWidget *parent, const QString &known);
    // Runs the importer as `start` starts it, its progress in the dialog; empty on success,
    // else `cancelled` or `failed` with the importer's reason.
    static QString runImporter(QWidget *parent, const QString &label, ImportProgress bar,
                               const std::function<void(ImportRun &, const QString &)> &start,
                               const QString &cancelled, const QString &failed);
    // The stage named, and where it stands among the run's stages.
    static QString stepLabel(const ImportProgress &bar, const ImportRun::Step &step);
    static QString stageLabel(int stage, const QString &name);
};
