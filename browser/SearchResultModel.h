#pragma once

#include "search/PoemSearch.h"
#include "text/SearchText.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DisplayScript;

// The hits of one search as rows: the title, the poet and dynasty, and the first line of
// the text that holds a word, each with where the words are in it (SpansRole); the line
// of an anthology's text, with its source, where the words are there alone. When the query
// is a poet's name, a row for each such poet comes first (Qt::UserRole 0, PoetRole). Rows come
// a page at a time as the view asks (canFetchMore/fetchMore); the number found follows,
// counted a part of the index at a time between the events of the window once the first
// page is shown. Texts are shown
// in the display script; each row carries its poem's running number as Qt::UserRole.
class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TitleColumn, PoetColumn, LineColumn, ColumnCount };
    // A QList<SearchText::Span> of the words in the cell's text.
    static constexpr int SpansRole = Qt::UserRole + 1;
    // On a poet's row: {dynastyno, poetno}; nothing on a poem's.
    static constexpr int PoetRole = Qt::UserRole + 2;
    // On a poem's row found through an anthology's text alone: that text's source.
    static constexpr int SourceRole = Qt::UserRole + 3;
    // The stamp of the index that found the row (PoemSearch::version()): its running number
    // is that of the collection the index was built for.
    static constexpr int VersionRole = Qt::UserRole + 4;
    // Rows fetched at a time.
    static constexpr int pageSize = 50;

    explicit SearchResultModel(const DisplayScript *script, QObject *parent = nullptr);

    // Starts a search and fetches its first page. False, with nothing changed, when the
    // query holds no word; a search that fails reports failed().
    bool search(const QString &query);
    // Counts the hits, a part of the index per turn of the event loop; the view calls it
    // once it has painted the first page, which the count must not hold back.
    void startCounting();
    QStringList words() const { return searcher.words(); }
    // The query as it was typed, for the heading.
    QString query() const { return typed; }
    // The running numbers of the poems found so far, in their order (poets' rows left out).
    QList<int> poemIds() const;
    // The row of a poem, or -1.
    int rowOf(int id) const;
    // The poem of the results last opened, from which step() goes on.
    void setCurrentPoem(int id) { current = id; }
    // The next (direction > 0) or the previous poem after the one last opened, fetching
    // more rows as needed, and makes it the current one; 0 at either end.
    int step(int direction);
    // Whether another index (a re-import) is in place than the one that found the rows:
    // their running numbers may be other poems' now.
    bool isStale() const;
    // The number of hits, once counted.
    std::optional<int> count() const { return searcher.count(); }
    bool isCounting() const { return counting; }
    // Why this search failed, as failed() said; empty while it has not.
    // A server that gave no answer is named as that, with the driver's reason.
    QString failure() const;
    // Whether the last failure was no answer from the server.
    bool serverAway() const { return searcher.serverAway(); }
    bool indexUnusable() const { return searcher.indexUnusable(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void counted(int count);
    // A search failed: why, as the server says, and whether the index itself cannot be
    // used (else the server was away or busy for a moment).
    void failed(const QString &reason, bool indexUnusable);

protected:
    void customEvent(QEvent *event) override;

private:
    struct Row
    {
        int id = 0;
        // A poet's row instead of a poem's: the poet, with no id.
        std::optional<PoemSearch::Poet> poet;
        PoemSearch::Row stored;
        // The line of the text shown, as stored.
        QString line;
        // The anthology that line comes from, when the words are in its text alone.
        QString source;
        QString cells[ColumnCount];
        QList<SearchText::Span> spans[ColumnCount];
    };

    // The cells of rows in the display script, with the words' spans in them.
    void show(QList<Row> &some) const;
    void showScript();
    void countStep();
    // Asks for the next count step behind whatever the window has to paint.
    void queueCountStep();
    // Fetches `count` rows more; `quick` as PoemSearch::next.
    void fetch(int count, bool quick);

    const DisplayScript *script;
    PoemSearch searcher;
    QString typed;
    QList<Row> rows;
    int current = 0;
    // Which search a queued count step belongs to.
    int generation = 0;
    bool counting = false;
    bool countStarted = false;
};
