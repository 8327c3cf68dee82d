/*
 * Serves a fixed list of ids page by page: next() looks up one slice through the reader and moves
 * the shared place past it.
 */
#include "search/PoemList.h"

#include <QHash>

PoemList::PoemList(const QList<int> &order, const QString &connectionName)
    : ids(order), reader(connectionName)
{
}

bool PoemList::start()
{
    at = 0;
    return true;
}

QList<SearchSource::Entry> PoemList::next(int count, bool)
{
    const QList<int> some = ids.mid(at, count);
    const QList<PoemSearch::Row> stored = reader.rows(some);
    if (!reader.error().isEmpty())
        return {};
    QHash<int, PoemSearch::Row> byId;
    for (const PoemSearch::Row &r : stored)
        byId.insert(r.id, r);
    QList<Entry> page;
    for (int id : some) {
        // Moves on before the lookup, so a missing poem still uses up its place: of ids 7, 8, 9
        // without 8, the page has two entries, cursors 0 and 2.
        const qsizetype place = at++;
        const auto row = byId.constFind(id);
        if (row == byId.constEnd())
            continue;
        Entry entry;
        entry.id = id;
        entry.cursor = QByteArray::number(place);
        entry.title = row->title;
        entry.poet = row->poet;
        entry.dynasty = row->dynasty;
        entry.line = row->text.section(QLatin1Char('\n'), 0, 0).trimmed();
        page.append(entry);
    }
    return page;
}
