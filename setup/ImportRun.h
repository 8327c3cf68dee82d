#pragma once

#include "setup/ToolProcess.h"

#include <QObject>
#include <QString>

#include <optional>

// One run of lumo-import for the reader: the importer's own progress lines as signals,
// cancel() stops it. Everything the importer does before its last step leaves the
// database as it was, so a cancelled or failed run changes nothing.
class ImportRun : public QObject
{
    Q_OBJECT

public:
    struct Step
    {
        int stage = 0; // from 1, in the importer's order
        qint64 done = 0;
        qint64 total = 0;
        QString name; // the importer's name of the stage
    };

    explicit ImportRun(QObject *parent = nullptr);

    void start(const QString &importer, const QString &packageFolder);
    // `lumo-import --rebuild-search`: the search index built anew from the reading tables.
    void startRebuild(const QString &importer);
    void cancel() { tool.cancel(); }
    bool isRunning() const { return tool.isRunning(); }
    bool wasCancelled() const { return tool.wasCancelled(); }
    QString failure() const { return tool.failure(); }
    // What the importer said at the end of a successful run.
    QString summary() const { return said.trimmed(); }
    bool waitForEnd(int ms) { return tool.waitForEnd(ms); }
    // The run itself, for a dialog that shows it.
    ToolProcess &process() { return tool; }

    // A line of `lumo-import --progress-lines`, or nothing for any other line.
    static std::optional<Step> parse(const QString &line);

signals:
    void progress(const ImportRun::Step &step);
    void finished(bool ok);

private:
    ToolProcess tool;
    QString said;
};
