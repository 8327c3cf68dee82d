#pragma once

#include "concordance/ClausePosition.h"
#include "concordance/ConcordanceCounts.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/KwicOrder.h"
#include "concordance/KwicRow.h"
#include "concordance/PoetRanges.h"
#include "search/PoemSearch.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <thread>

// The concordance of a search: where its first word lives in the poems found. The counts
// by dynasty and poet, and one row per occurrence in the poems' own texts, with its
// context loaded a page at a time. A position in the clause, or an order by the text
// around the word, needs the found poems' texts: they are read a part of the index at a
// time (step()), and the rows and counts change once all are read. Widget-free.
class Concordance
{
    Q_DECLARE_TR_FUNCTIONS(Concordance)

public:
    explicit Concordance(
        const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
    ~Concordance();
    Concordance(const Concordance &) = delete;
    Concordance &operator=(const Concordance &) = delete;

    // Reads the hits and counts them; false when it cannot (error() says why). Without a
    // path, the one the server allows. Where the server counts the occurrences from the
    // texts (a single character: 人's 129,644 texts), the first part is read here and the
    // rest behind it, on threads of their own (reading()): the first rows show at once, and
    // the counts are whole once poll() says so.
    bool start(const QStringList &words, std::optional<ConcordanceHits::Path> path = {});
    bool reading() const { return rest.joinable(); }
    // True when the rest of the parts have come in (or failed: error()); the rows and counts
    // are then whole. wait() blocks until then.
    bool poll();
    void wait();
    QStringList words() const { return hits.words(); }
    QString word() const { return hits.words().value(0); }
    ConcordanceHits::Path path() const { return hits.path(); }
    QString error() const { return state.message; }
    // Whether a part went unanswered (the server away): the hits and counts are those of
    // the parts read, and a start() once the server answers counts them whole.
    bool serverAway() const { return state.away; }

    const PoetRanges &ranges() const { return catalogue; }
    // The counts for the position chosen.
    const QList<ConcordanceCounts::Row> &counts() const { return state.table; }
    int poems() const { return int(state.found.size()); }
    // The hits, in id order, with the first word's occurrences anywhere in their texts.
    const QList<ConcordanceHits::Hit> &hitList() const { return state.found; }

    ClausePosition position() const { return state.where; }
    KwicOrder::Order order() const { return state.sort; }
    void setPosition(const ClausePosition &position);
    void setOrder(KwicOrder::Order order);
    // Only the rows of these poets (PoetRanges indexes); none: all.
    void narrow(const QList<int> &poets);
    const QList<int> &narrowedTo() const { return state.narrowed; }

    // Whether texts remain to read before the position and order chosen apply.
    bool pending() const { return state.pass > 0; }
    // Reads one more part's texts; false when it failed. progress() says how far.
    bool step();
    int progress() const { return state.pass > 0 ? state.pass - 1 : hits.parts(); }
    int steps() const { return hits.parts(); }

    // The rows shown, in the order chosen.
    int rowCount() const { return int(state.shown.size()); }
    int idAt(int row) const;
    // The row's poet (PoetRanges index).
    int poetAt(int row) const;
    // Rows [from, from + count) with their context, as stored; read as needed.
    QList<KwicRow> rows(int from, int count);
    // The whole of every shown row, in order (what a file of all rows holds).
    QList<KwicRow> allRows();

private:
    struct Row
    {
        int hit = 0;
        int ordinal = 0;
    };
    void rowsAnywhere();
    void finish();
    void count();
    void arrange();
    void hitsChanged();
    void join();

    QString connection;
    ConcordanceHits hits;
    PoemSearch search;
    // Kept from one search to the next: it changes only with an import.
    PoetRanges catalogue;
    QString catalogueVersion;
    // Everything of one search, made anew whole by start().
    struct State
    {
        QString message;
        QList<ConcordanceHits::Hit> found;
        QList<int> poetOfHit;
        // Every occurrence at the position, in running order, and the shown ones in order.
        QList<Row> all;
        QList<int> shown;
        QList<QString> keys;
        KwicOrder::Order keyed = KwicOrder::Running;
        QList<ConcordanceCounts::Row> table;
        ClausePosition where;
        ClausePosition applied;
        KwicOrder::Order sort = KwicOrder::Running;
        QList<int> narrowed;
        // The part whose texts are read next, from 1; 0 while none are needed.
        int pass = 0;
        QList<Row> nextRows;
        QList<QString> nextKeys;
        qsizetype nextHit = 0;
        QHash<int, PoemSearch::Row> stored;
        std::optional<QList<ConcordanceHits::Hit>> restHits;
        QString restError;
        bool restAway = false;
        bool away = false;
    };
    State state;
    // The parts after the first, read behind the first rows.
    std::thread rest;
    std::atomic<bool> restDone{false};
};
