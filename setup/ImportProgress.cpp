/*
 * Turns the steps of a run into one position on a bar: the shares of the stages before the current
 * one, plus the part of its own share that is done. The object remembers the furthest point
 * reached, so each run needs an object of its own.
 */
#include "setup/ImportProgress.h"

#include <algorithm>

ImportProgress::ImportProgress(const QList<Stage> &given) : stages(given)
{
    for (const Stage &s : given)
        total += s.share;
}

ImportProgress ImportProgress::import()
{
    // About the times the two stages take on the whole collection: 1.7 s and 6.0 s.
    return ImportProgress({{QStringLiteral("Reading"), 25}, {QStringLiteral("Writing"), 75}});
}

ImportProgress ImportProgress::rebuild()
{
    return ImportProgress({{QStringLiteral("Indexing"), 1}});
}

int ImportProgress::index(const ImportRun::Step &step) const
{
    for (int i = 0; i < stages.size(); ++i) {
        if (stages.at(i).name == step.name)
            return i;
    }
    // A number outside the list takes the nearest end: stage 5 of two gives index 1.
    return std::clamp(step.stage - 1, 0, int(stages.size()) - 1);
}

int ImportProgress::stageNumber(const ImportRun::Step &step) const
{
    return index(step) + 1;
}

int ImportProgress::permille(const ImportRun::Step &step)
{
    if (total <= 0)
        return 0;
    const int at = index(step);
    qint64 before = 0;
    for (int i = 0; i < at; ++i)
        before += stages.at(i).share;
    const qint64 share = stages.at(at).share;
    const qint64 done = step.total > 0 ? std::clamp<qint64>(step.done, 0, step.total) : 0;
    // Multiplied before dividing, to keep precision in whole numbers: with shares 25 and 75, half
    // of the second stage is 37500, and (25000 + 37500) / 100 = 625.
    const qint64 within = step.total > 0 ? share * 1000 * done / step.total : 0;
    const int reached = int((before * 1000 + within) / total);
    last = std::max(last, reached);
    return last;
}
