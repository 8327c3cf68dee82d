#pragma once

#include "db/BookmarkStore.h"
#include "db/Catalogue.h"
#include "db/CatalogueSelections.h"
#include "db/HistoryStore.h"
#include "db/NoteStore.h"
#include "poem/PoemKey.h"
#include "poem/ShownPoem.h"
#include "reader/BookmarkList.h"
#include "reader/CatalogueList.h"

#include <QDateTime>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

class StoreQueries;

// The reader without its window: the three catalogue lists (dynasty, poet, poem) and the
// poem they select, with its texts; the counts, the running number and record navigation;
// the reading history; the bookmarks. Every reading operation is a slot; everything it
// finds out is a signal. Made once the database connection is open, and only then.
//
// Each command runs from the start of its slot until it returns, its whole body inside
// run(), so that none runs without its Action; a slot that another one calls joins the
// running command. When the server leaves a statement unanswered (gone,
// frozen, a lock held elsewhere), the rest of the command is not sent, the reader is put
// back as the command found it, and databaseError says so.
class ReaderCore : public QObject
{
    Q_OBJECT

public:
    explicit ReaderCore(QObject *parent = nullptr);
    // With other forms of the stores' statements (a benchmark's baseline).
    explicit ReaderCore(const StoreQueries &queries, QObject *parent = nullptr);
    ~ReaderCore() override;

    // What databaseError says of a command that the server left unanswered.
    static QString noAnswer();

    CatalogueList *dynasties() const { return dynastyList; }
    CatalogueList *poets() const { return poetList; }
    CatalogueList *poems() const { return poemList; }

    enum class Pane { Poem, Notes, Biography };
    Q_ENUM(Pane)
    // The text of a pane as stored.
    QString text(Pane pane) const;
    ShownPoem poem() const;
    // The anthologies' own texts of the poem on show, where they differ from its text.
    AnthologyTexts anthologies() const { return state.anthologiesStored; }
    // The poems with the same text under another title or poet (重出), in id order.
    RepeatedPoems repeats() const { return state.repeatsStored; }
    // The words marked in the poem text; empty when none are.
    QStringList marks() const { return state.marked; }
    // The one place of the first word marked; -1 while every place of every word is.
    int markedOccurrence() const { return state.markedPlace; }

    // The reader's own note on the poem on show (批注), as written; empty when it has none.
    // What an export or a printout that includes the notes takes.
    QString note() const { return state.noteStored; }
    // Whether a poem has a note, by running number or by key (the marks in the lists).
    bool isNoted(int id) const { return notedIds.contains(id); }
    bool isNoted(const PoemKey &key) const;
    // Writes the note of the poem on show (empty: none). False when it was not saved,
    // with why in `reason`; the note on show is then the one before.
    bool writeNote(const QString &text, QString *reason = nullptr);

    // What the 选本 menu lists: the anthologies and the school grades, each with its poems
    // in its own order; none while the server does not answer.
    QList<CatalogueSelections::Selection> selections();

    int runningNumber() const { return state.poemId; }
    int firstNumber() const { return state.minPoemId; }
    int lastNumber() const { return state.maxPoemId; }
    BookmarkList bookmarkList() const { return bookmarks; }
    // Whether the history held no entry when it was read last.
    // (Ids start at 1; the bounds of an empty history are 0 and 0.)
    bool historyEmpty() const { return state.maxHistoryId <= 0; }

    void initialize();
    void dynastyActivated(int index);
    void poetActivated(int index);
    void poemActivated(int index);
    void loadHistory();
    void addHistory();
    void history();
    void historyPrev();
    void historyNext();
    void clearHistory();
    // Puts back the history that the last clearHistory() deleted, entries and place.
    void undoClearHistory();
    // The whole history for a list, newest first; empty when the server did not answer.
    QList<HistoryStore::Listed> historyList();
    // An entry of the history, shown as history navigation shows it.
    void showHistoryEntry(int id);
    void record();
    void recordFirst();
    void recordPrev();
    void recordNext();
    void recordLast();
    void recordRandom();
    void recordNumberChosen(int number);
    void bookmark();
    void addBookmark();
    void deleteBookmarks(const BookmarkList &checked);
    void clearBookmark();
    // Puts back the bookmarks that the last clearBookmark() deleted, as they were.
    void undoClearBookmarks();
    void selectBookmark(const Bookmark &bm);
    // A poem found by a search, by its running number: shown as a choice in the lists
    // shows it (and recorded in the history), the words marked until another poem is shown.
    // With an occurrence (from 0, overlapping places counted), only that place of the first
    // word is marked: the one a row of the concordance stands for.
    void showFound(int id, const QStringList &words, int occurrence = -1);
    // A poet found by a search: its dynasty chosen if it is not the one listed, then the
    // poet, as a choice in each list does.
    void choosePoet(const QString &dynastyNo, const QString &poetNo);

signals:
    void poemCount(int count);
    void poetCount(QString poet, int count);
    void poemIndex(int index);
    void historyPrevEnabled(bool enable);
    void historyNextEnabled(bool enable);
    void recordFirstEnabled(bool enable);
    void recordPrevEnabled(bool enable);
    void recordNextEnabled(bool enable);
    void recordLastEnabled(bool enable);
    void bookmarkChanged(BookmarkList bml);
    // What addBookmark() did with the poem selected: added it (after bookmarkChanged
    // announced the new list), or found it bookmarked already.
    void bookmarkAdded(Bookmark bm, bool already);
    // clearHistory() and clearBookmark() deleted rows that the undo commands can put back.
    void historyCleared();
    void bookmarksCleared();
    // A command that the database did not carry out: what it could not read or write.
    void databaseError(QString message);
    // A command that sent statements and had every one answered and carried out.
    void databaseAnswered();
    // A pane's text as stored, given anew (often the same text again).
    void textShown(ReaderCore::Pane pane, const QString &text);
    void marksChanged(const QStringList &words);
    // A note was written or removed: the marks of the poems that have one change.
    void notesChanged();

private:
    class Action;
    // Runs a command's body inside its Action: the one entry of every public command.
    template<typename Body>
    void run(Body &&body);
    struct Snapshot;
    Snapshot snapshot() const;
    void restore(const Snapshot &before);
    // Reported when the running command ends.
    void writeFailed(const QString &message);

    void showPoem();
    void selectDynasty(int index);
    void selectPoet(int index);
    void selectPoem(int index);
    // The Poem key of the entries selected in the three lists.
    PoemKey selectedKey();
    void setWanted(const PoemKey &key);
    void showKey(const PoemKey &key);
    void loadDynasties();
    void loadPoets();
    void loadPoems();
    void loadPoetText();
    void loadPoemText();
    // Which poems have a note, read once and kept as notes are written.
    void loadNotes();
    static QString keyText(const PoemKey &key);
    void countPoems();
    void countPoetPoems();
    void queryPoemId();
    void takeTarget(const Reply<Catalogue::Target> &target);
    void takeHistoryEntry(const HistoryStore::Entry &entry);
    void setHistoryNone();
    void setText(Pane pane, const QString &text);
    void setMarks(const QStringList &words, int occurrence = -1);
    // Whether the bookmark list read last holds the poem.
    bool listed(const PoemKey &key) const;
    // What the lists tell of their entries besides the names (CatalogueList::Extra).
    static Reply<CatalogueList::ExtrasBlock> sizesOf(const CatalogueList &list,
                                                     const Reply<Catalogue::Sizes> &sizes);
    Reply<CatalogueList::ExtrasBlock> openings(int first, int count) const;
    // The whole list's extras as the import packed them; no row when it packed none.
    static Reply<CatalogueList::ExtrasBlock> packedOf(const CatalogueList &list,
                                                      const Reply<Catalogue::ListExtras> &packed);
    // The bookmark of the list that holds the key, or one made from the lists' names.
    Bookmark bookmarkOf(const PoemKey &key) const;

    const StoreQueries &queries;
    Catalogue catalogue;
    HistoryStore historyStore;
    BookmarkStore bookmarkStore;
    NoteStore noteStore;
    QSet<int> notedIds;
    QSet<QString> notedKeys;

    CatalogueList *dynastyList;
    CatalogueList *poetList;
    CatalogueList *poemList;
    // Everything a command may change besides the lists, put back whole when it fails.
    struct State
    {
        PoemKey wanted;
        int dynastyPos = -1;
        int poetPos = -1;
        int poemPos = -1;
        QString poemStored;
        QString memoStored;
        QString poetStored;
        AnthologyTexts anthologiesStored;
        RepeatedPoems repeatsStored;
        QString noteStored;
        int poemTotal = 0;
        int poetPoemTotal = 0;
        int poemId = 0;
        int minPoemId = 0;
        int maxPoemId = 0;
        int historyId = -1;
        int minHistoryId = -1;
        int maxHistoryId = -1;
        QDateTime historyTime;
        QStringList marked;
        int markedPlace = -1;
    };
    State state;
    bool fromUser = false;
    BookmarkList bookmarks;
    // What the last clear deleted, for its undo; the place in the history beside it.
    QList<HistoryStore::Entry> clearedHistory;
    int clearedHistoryId = -1;
    QDateTime clearedHistoryTime;
    QList<BookmarkStore::Kept> clearedBookmarks;
    // What the running command could not write.
    QString failure;
    // Seeded per run; LUMO_RANDOM_SEED makes the sequence reproducible.
    QRandomGenerator random;
};
