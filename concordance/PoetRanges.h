#pragma once

#include "db/Reply.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The catalogue as runs of running numbers: ids follow the codes, so each poet's poems
// are one run. A dynasty may be several runs: the reader's collections come after the
// package, so a collection's 唐 poets follow 清's. What tells a hit's poet and dynasty
// without a statement.
class PoetRanges
{
public:
    struct Poet
    {
        QString dynastyno;
        QString poetno;
        QString poet; // as stored
        int dynasty = 0; // index into dynasties()
        int first = 0;
        int last = 0;
        // The Han characters of the poet's texts, counted at import; 0 when not known.
        qint64 han = 0;
    };
    struct Dynasty
    {
        QString dynastyno;
        QString name; // as stored
        QList<int> poets; // indexes into poets()
    };

    static Reply<PoetRanges>
    read(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
    // From poets in id order (the tests' and the benchmark's own catalogue).
    static PoetRanges of(const QList<Poet> &poets, const QList<QString> &dynastyNames);

    const QList<Poet> &poets() const { return poetList; }
    const QList<Dynasty> &dynasties() const { return dynastyList; }
    // The poet of a running number; -1 for none.
    int poetOf(int id) const;

private:
    QList<Poet> poetList;
    QList<Dynasty> dynastyList;
};
