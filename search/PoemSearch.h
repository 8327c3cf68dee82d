#pragma once

#include "poem/AnthologyText.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// One search over the index (search/SearchIndex): the poems whose normalized title, poet's
// name, text or one of its anthologies' texts hold every word (the words may fall in
// different fields), in groups by where the words fall, best first: the poems of the poets
// whose name the words joined are exactly (poets() lists those poets); then those whose
// title equals the query, its punctuation and separators aside; whose title and poet's
// name together hold every word, each at least one; one of whose clauses, of the text or
// of an anthology's text, is the words joined, of 4 Han characters or more; whose title
// holds every word; whose poet's name does; then the rest. Within a group the better-known
// poem first (text/Prominence), ties by running number. Widget-free: the hits come a page
// at a time, and the number of them a part at a time, so that the first page of a common
// word's 100,000 hits need not wait for the count.
class PoemSearch
{
public:
    enum Group {
        OfPoet = 0,
        TitleEquals = 1,
        TitleAndPoet = 2,
        LineEquals = 3,
        InTitle = 4,
        InPoet = 5,
        Elsewhere = 6
    };

    struct Hit
    {
        int id = 0;
        Group group = Elsewhere;
        // As the index holds them, normalized: where the words are.
        QString title;
        QString poet;
        QString text;
        // The anthologies' texts, a line break between two.
        QString anthology;
        int prominence = 0;
    };

    // A poet whose name is exactly the words joined.
    struct Poet
    {
        QString dynastyno;
        QString dynasty;
        QString poetno;
        QString poet; // as stored
        int poems = 0;
    };

    // A poem as the results show it, as stored.
    struct Row
    {
        int id = 0;
        QString title;
        QString poet;
        QString dynasty;
        QString text;
        AnthologyTexts anthologies;
        // The anthologies that hold it, by name, as its memo names them.
        QStringList anthologyNames;
        // How many poems carry its text under another title or poet (重出).
        int repeats = 0;
    };

    // The longest query taken, in characters: a longer paste is cut to it.
    static constexpr int maxQueryLength = 100;

    // The words of a query as the search takes them: cut to maxQueryLength, then split
    // and normalized (text/SearchText). None for a query of separators alone.
    static QStringList wordsOf(const QString &query);
    // The engine's query for the words: each word one quoted phrase, all of them required,
    // so that no character of a word is read as an operator.
    static QString engineQuery(const QStringList &words);
    // Whether every word occurs in the (normalized) text.
    static bool holdsAll(const QString &text, const QStringList &words);
    // The name that the words give when they are a poet's name: all of them joined.
    static QString poetName(const QStringList &words);
    // The shortest line, in Han characters, that a query must be to find the poems that
    // have it as a clause before the titles that quote it.
    static constexpr int lineLength = 4;
    // Whether the (normalized) texts of a poem hold every word, each in one field.
    static bool isHit(const Hit &hit, const QStringList &words);
    // The group of a hit; `named` whether the words joined are some poet's name.
    static Group groupOf(const Hit &hit, const QStringList &words, bool named);

    explicit PoemSearch(
        const QString &connectionName = QLatin1String(QSqlDatabase::defaultConnection));

    // Starts a search; false when there are no words or no usable index (error() says why).
    bool start(const QStringList &words);
    // The poets whose name is exactly the words joined, in code order.
    QList<Poet> poets() const { return state.named; }
    QStringList words() const { return state.searched; }
    // The stamp of the index searched (search_info.version).
    QString version() const { return state.stamp; }

    bool atEnd() const;
    // The next hits in order, at most `count`; fewer only at the end, or, when `quick`,
    // where some hits are found already and the next statement would read several tables
    // or a group's table after its first.
    QList<Hit> next(int count, bool quick = false);

    // Counts one more part; true once the number of hits is known (count()). Where the
    // server offers Groonga's commands (search/GroongaCommand), all parts at once.
    bool countStep();
    // Counts with MATCH … AGAINST, a part a step, even where Groonga's commands are there.
    void countByMatch(bool on = true) { forcedMatch = on; }
    std::optional<int> count() const;

    // The poems to show for hits, in the order of the ids, with their 重出 counted; with
    // their anthologies' texts for those of `withAnthologies`.
    // Of the poems `ids`, those that this search finds through the index (its words in
    // their titles, poets' names, texts or anthologies' texts), in no order: one statement on
    // the head. Empty when the search has not started or the server gives no answer.
    QList<int> indexHits(const QList<int> &ids);
    QList<Row> rows(const QList<int> &ids, const QList<int> &withAnthologies = {});
    // Whether a hit's words are in its anthologies' texts and nowhere in its own.
    static bool inAnthologyAlone(const Hit &hit, const QStringList &words);

    // Why the last start or statement failed; empty while all is well.
    QString error() const { return state.message; }
    // Whether that failure says the index itself cannot be used (a missing or broken
    // table), rather than that the server was away or busy for a moment.
    bool indexUnusable() const { return state.unusable; }
    // Whether the server gave no answer at all (error() says why, as the driver does).
    bool serverAway() const { return state.away; }

private:
    bool fail(const QSqlQuery &q);
    // The tables a group is read from, in order: -1 the known table, 0 the head, a part
    // by its number.
    QList<int> sources(int group) const;
    int firstSpan(int group) const;
    // One word of fewer than 3 Han characters: mostly one of many hits.
    bool shortWord() const;
    bool skips(int group) const;
    void nextGroup();
    // Reads every hit of the groups from TitleAndPoet on at once, where the words are
    // likely few: the known table and every part in one statement; true, with the hits in
    // order in `state.held`, when each table gave fewer than the statement's limit.
    bool readAll();
    // One table's statement for a group, its values appended to `values`.
    QString select(int group, int table, int after, int limit, QVariantList &values) const;

    enum CountPath { CountUnknown, CountByGroonga, CountByMatch };
    // One search, from its start to the next start, which sets it anew at once.
    struct State
    {
        QStringList searched;
        QList<Poet> named;
        QString name;
        QString namePhrase;
        QString phrase;
        // Any word in the poet's name; the words joined as one phrase.
        QString anyPhrase;
        QString joined;
        QString joinedPhrase;
        QString stamp;
        // The tables of the index searched (SearchIndex::Info::set).
        QString set;
        QString message;
        bool unusable = false;
        bool away = false;
        int parts = 0;
        // Where the next page starts: the group, the table of the group's list
        // (sources()) and the last key taken there, and the last id taken in a part.
        int group = OfPoet;
        int source = 0;
        int lastKey = 0;
        int lastPartId = 0;
        // How many tables the next statement reads, once past the one where a page stopped.
        int span = 1;
        // Every hit in order, when readAll() found them all; served from `served` on.
        bool triedAll = false;
        bool holding = false;
        QList<Hit> held;
        qsizetype served = 0;
        int countedParts = 0;
        int counted = 0;
        CountPath countPath = CountUnknown;
    };

    QString connection;
    State state;
    bool forcedMatch = false;
};
