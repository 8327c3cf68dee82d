#pragma once

#include "text/SearchText.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DisplayScript;
class SearchSession;

// The entries of a search session as rows: the title, the poet and dynasty, and the line
// the session gives, each with where the words are in it (SpansRole); the line of an
// anthology's text with its source. When the query is a poet's name, a row for each such
// poet comes first (Qt::UserRole 0, PoetRole). Rows come a page at a time as the view asks
// (canFetchMore/fetchMore); the number found follows, counted by the session once the
// first page is shown. Texts are shown in the display script; each row carries its poem's
// running number as Qt::UserRole. It only shows: every statement is the session's.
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
    // On a poem's row: its place in the session's order (SearchSource::Entry::cursor).
    static constexpr int CursorRole = Qt::UserRole + 5;
    // On a poem's title: the anthologies that hold it, by name (a QStringList), which the
    // delegate marks after the title; none on other cells.
    static constexpr int AnthologiesRole = Qt::UserRole + 6;
    // On a poem's title: how many poems carry its text under another title or poet (重出),
    // which the delegate notes after the title; none on other cells or for none.
    static constexpr int RepeatsRole = Qt::UserRole + 7;
    // On a poem's title: whether the reader has a note on it (a bool), which the delegate
    // marks after the title too.
    static constexpr int NotedRole = Qt::UserRole + 8;
    // Rows fetched at a time.
    static constexpr int pageSize = 50;

    SearchResultModel(SearchSession *searchSession, const DisplayScript *displayScript,
                      QObject *parent = nullptr);

    // Which poems have a note of the reader's, by running number; none: no marks.
    void setNoted(const std::function<bool(int id)> &noted);
    // The notes changed: the titles' marks are drawn again.
    void notesChanged();

    // The query as it was typed, for the heading; a list's name.
    QString query() const;
    // Whether the rows are a list of poems (an anthology's), not a search's.
    bool isList() const;
    // The running numbers of the poems found so far, in their order (poets' rows left out).
    QList<int> poemIds() const;
    // The row of an entry of the session, or -1.
    int rowOf(const QByteArray &cursor) const;
    // Asks the session to count, once the view has painted the first page.
    void startCounting();
    std::optional<int> count() const;
    bool isCounting() const;
    // Why this search failed, as failed() said; empty while it has not.
    QString failure() const;
    bool indexUnusable() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;

    // While one lives, the model has nothing more to give: a view's own layout is no
    // request for rows.
    class FetchHold
    {
    public:
        explicit FetchHold(SearchResultModel *model) : held(model) { ++held->holds; }
        ~FetchHold() { --held->holds; }
        FetchHold(const FetchHold &) = delete;
        FetchHold &operator=(const FetchHold &) = delete;

    private:
        SearchResultModel *held;
    };
    void fetchMore(const QModelIndex &parent) override;

signals:
    void counted(int count);
    // A search failed: why, and whether the index itself cannot be used.
    void failed(const QString &reason, bool indexUnusable);

private:
    // A row's cells in the display script, with the words' spans in them.
    struct Shown
    {
        QString cells[ColumnCount];
        QList<SearchText::Span> spans[ColumnCount];
    };

    // The cells of rows first to first + count - 1 (poets' rows first, then entries).
    QList<Shown> show(int first, int count) const;
    void reset();
    void add(int first, int count);
    void showScript();

    SearchSession *session;
    const DisplayScript *script;
    QList<Shown> rows;
    int holds = 0;
    std::function<bool(int)> isNoted;
};
