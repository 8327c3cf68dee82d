#pragma once

#include "search/PoemSearch.h"
#include "search/SearchSource.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class SearchIndexCheck;

// What the window's search knows, without a widget: whether search is available and why
// not; the running search (any source: a query's hits in their order, or another list),
// its entries a page at a time, its count a step at a time behind the window's painting;
// whether its running numbers have gone stale; and the current entry that F3 and
// Shift+F3 step from. Paging and stepping go by the source's cursors, never by a running
// number alone.
class SearchSession : public QObject
{
    Q_OBJECT

public:
    // Why search cannot be used now, each with its reason (reason(), detail()).
    enum class Availability {
        Available,
        // No connection to the database at all.
        NotConnected,
        // OpenCC's data cannot be loaded: a query could not be written as the index is.
        NoConversion,
        NoIndex,
        // Built for another catalogue than the one beside it.
        OutOfDate,
        // Written in another normalization than a query is now.
        OtherNormalization,
        // Its probes find other counts than it was built with.
        Damaged,
        // A search found a table of it that cannot be read.
        Unreadable,
    };
    Q_ENUM(Availability)

    // Entries fetched at a time.
    static constexpr int pageSize = 50;

    // `connected`: whether the reader has a connection to the database at all.
    explicit SearchSession(bool connected, QObject *parent = nullptr);
    ~SearchSession() override;

    Availability availability() const { return state; }
    // The short reason for the field's placeholder, and what it means; empty while available.
    QString reason() const { return shortReason; }
    QString detail() const { return longReason; }
    // Whether the index itself is at fault, so that rebuilding it is the way out.
    bool rebuildHelps() const;
    // Looks again (the window's activation, after an import or a rebuild). A server that
    // does not answer says nothing of the index: all stays as it was. Each index met is
    // compared in the background once (SearchIndexCheck).
    void checkAvailability();
    // After the index was rebuilt: what the check found of the old one is forgotten, and
    // search is on at once, the new index checked behind it.
    void indexRebuilt();
    SearchIndexCheck *indexCheck() const { return check; }

    // Starts a search of the query and fetches its first rows. False, with nothing
    // changed, when the query holds no word; a search that fails reports failed().
    bool search(const QString &query);
    // Starts going through any source; `heading` is what the results are called.
    void start(std::unique_ptr<SearchSource> source, const QString &heading);

    // The query as it was typed, trimmed, for the heading.
    QString query() const { return typed; }
    QStringList words() const;
    const QList<PoemSearch::Poet> &poets() const { return named; }
    const QList<SearchSource::Entry> &entries() const { return fetched; }
    // The stamp of what the entries were read from.
    QString version() const;

    bool canFetchMore() const;
    // Fetches a page more.
    void fetchMore();
    // Counts, a step per turn of the event loop; the view calls it once it has painted
    // the first rows, which the count must not hold back.
    void startCounting();
    bool isCounting() const { return counting; }
    std::optional<int> count() const;

    // Why this search failed, as failed() said; empty while it has not. A server that
    // gave no answer is named as that, with the driver's reason.
    QString failure() const;
    bool indexUnusable() const;
    bool serverAway() const;
    // Whether the running numbers may be other poems' now (a re-import since the search).
    bool isStale() const;

    // The entry last opened, from which step() goes on; an unknown cursor, none.
    void setCurrent(const QByteArray &cursor) { current = cursor; }
    QByteArray currentCursor() const { return current; }
    // The place of an entry in entries(), or -1.
    int indexOf(const QByteArray &cursor) const;
    // The next (direction > 0) or the previous entry after the current one, fetching
    // more as needed, made the current one; none at either end.
    std::optional<SearchSource::Entry> step(int direction);

signals:
    // A new search: its poets, no entries yet.
    void started();
    // Entries appended to entries(), from `first` on.
    void entriesAdded(int first, int count);
    void counted(int count);
    // A search failed: why, as the server says, and whether the index itself cannot be
    // used (else the server was away or busy for a moment).
    void failed(const QString &reason, bool indexUnusable);
    // Said after each check, also when nothing changed.
    void availabilityChanged(SearchSession::Availability availability);

protected:
    void customEvent(QEvent *event) override;

private:
    void setAvailability(Availability availability, const QString &reason = QString(),
                         const QString &detail = QString());
    void otherNormalization();
    // A failure that says the index cannot be used: which reason to give.
    void indexFailed(const QString &reason);
    void fail();
    // Fetches `count` entries more; `quick` as SearchSource::next.
    void fetch(int count, bool quick);
    void countStep();
    // Asks for the next count step behind whatever the window has to paint.
    void queueCountStep();

    const bool hasConnection;
    Availability state = Availability::Available;
    QString shortReason;
    QString longReason;
    SearchIndexCheck *check = nullptr;
    // The index last checked, and Sql::reconnections() as that check began: the server
    // away and back since then is checked again.
    QString checkedIndex;
    quint64 checkedAt = 0;
    QString indexDamage;

    std::unique_ptr<SearchSource> source;
    QString typed;
    QList<PoemSearch::Poet> named;
    QList<SearchSource::Entry> fetched;
    QHash<QByteArray, int> places;
    QByteArray current;
    // Which search a queued step belongs to.
    int generation = 0;
    bool counting = false;
    bool countStarted = false;
};
