#pragma once

#include "setup/ImportRun.h"

#include <QList>
#include <QString>

// One bar over a whole run of lumo-import: each of its stages takes a fixed share of the
// bar, in the importer's order, so that the bar fills once from start to end instead of
// filling for each stage and falling back at the next.
class ImportProgress
{
public:
    struct Stage
    {
        QString name; // the importer's name of the stage
        int share = 0; // of the whole bar, in any unit
    };
    explicit ImportProgress(const QList<Stage> &stages);

    // An import: reading the package, then writing the tables and the search index.
    static ImportProgress import();
    // `--rebuild-search`: the index alone.
    static ImportProgress rebuild();

    // How far the whole run is after this step, in thousandths; never less than the step
    // before. A stage the list does not name counts as the one of its number.
    int permille(const ImportRun::Step &step);
    // The stage's place: 1 to stageCount().
    int stageNumber(const ImportRun::Step &step) const;
    int stageCount() const { return int(stages.size()); }

private:
    int index(const ImportRun::Step &step) const;

    QList<Stage> stages;
    int total = 0;
    int last = 0;
};
