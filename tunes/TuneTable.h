#pragma once

#include "tunes/Tune.h"

#include <QHash>
#include <QList>
#include <QString>

// The tune table (词谱) that scripts/tunes reads off the collection's 词 and that is
// compiled in (tunes/data/tunes.tsv): every tune with at least 5 词, its forms, each slot's
// counts and the rhymes. Read once.
class TuneTable
{
public:
    static const TuneTable &standard();
    // Lines of `tune TAB name TAB other names (、) TAB 词 TAB same shape (、)`, each followed
    // by its `form TAB 词 TAB runs (7,7,5) TAB class TAB rhymes (1a 2a 3b) TAB slots
    // (level:oblique, runs split by |)` lines; # comments, and `# readings TAB version`.
    explicit TuneTable(const QString &tsv);

    const QList<Tune> &tunes() const { return all; }
    int formCount() const;
    // The version of the readings the table was made from.
    QString readingsVersion() const { return readings; }

    // The tune of a name as a 词 carries it: the name itself, any one of the names it
    // joins by ・ (望江南・忆江南), or another name of the tune; null when none is listed.
    const Tune *find(const QString &name) const;
    int indexOf(const QString &name) const;

    // The forms whose runs are these, as (tune, form) indexes: what a 失调名 matches.
    struct Place
    {
        int tune = -1;
        int form = -1;
    };
    QList<Place> withRuns(const QList<int> &runs) const;

private:
    static QString keyOf(const QList<int> &runs);

    QList<Tune> all;
    QHash<QString, int> byName;
    QHash<QString, QList<Place>> byRuns;
    QString readings;
};
