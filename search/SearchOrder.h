#pragma once

#include "db/NoteStore.h"
#include "search/PoemSearch.h"
#include "search/SearchSource.h"

#include <QSqlDatabase>

// A search's hits as a source, in the search's own order (PoemSearch): the poets of the
// query's name, then the poems group by group. A cursor is the group and the running
// number, a place that no other hit of the search shares. The row of a poem found through
// an anthology's text alone shows that text's line, with its source. After the index's
// hits come the poems whose note of the reader's holds every word (db/NoteStore), a group
// of their own, found by a scan of the notes and added to the count; each row shows the
// note's line.
class SearchOrder : public SearchSource
{
public:
    explicit SearchOrder(
        const QStringList &words,
        const QString &connectionName = QLatin1String(QSqlDatabase::defaultConnection));

    bool start() override;
    QList<Entry> next(int count, bool quick) override;
    bool atEnd() const override;
    bool countStep() override;
    std::optional<int> count() const override;

    QStringList words() const override { return searcher.words(); }
    QList<PoemSearch::Poet> poets() const override { return searcher.poets(); }
    QString version() const override { return searcher.version(); }
    // Another index in place than the one that found the hits: a re-import since.
    bool isStale() const override;

    QString error() const override { return searcher.error(); }
    bool indexUnusable() const override { return searcher.indexUnusable(); }
    bool serverAway() const override { return searcher.serverAway(); }

private:
    QStringList wanted;
    QString connection;
    PoemSearch searcher;
    // The notes that hold the words, read once, with the count or once the index's hits
    // are all given, whichever comes first (so not before a common word's first rows);
    // and how many are given.
    QList<NoteStore::Found> inNotes;
    bool notesRead = false;
    qsizetype notesGiven = 0;
    void readNotes();
    // The rows of notes' hits, after the index's.
    QList<Entry> noteEntries(int count);
};
