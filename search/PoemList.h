#pragma once

#include "search/PoemSearch.h"
#include "search/SearchSource.h"

#include <QList>
#include <QSqlDatabase>

// Any ordered list of running numbers as a source: a ranking's, an anthology's. The
// cursor is the place in the list, so a poem listed twice is two places; each row shows
// the poem's first line. A running number that names no poem is left out.
class PoemList : public SearchSource
{
public:
    explicit PoemList(
        const QList<int> &order,
        const QString &connectionName = QLatin1String(QSqlDatabase::defaultConnection));

    bool start() override;
    QList<Entry> next(int count, bool quick) override;
    bool atEnd() const override { return at >= ids.size(); }
    // The list's length, known from the start: also a number that names no poem now.
    bool countStep() override { return true; }
    std::optional<int> count() const override { return int(ids.size()); }

    QString error() const override { return reader.error(); }
    bool serverAway() const override { return reader.serverAway(); }

private:
    QList<int> ids;
    qsizetype at = 0;
    // Only its rows(): the poems as the results show them.
    PoemSearch reader;
};
