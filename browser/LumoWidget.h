#pragma once

#include "browser/BookmarkList.h"
#include "db/Catalogue.h"
#include "db/PoemKey.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class CatalogueList;
class DisplayScript;
class QComboBox;
class QGridLayout;
class QSplitter;
class TextPane;

// The browser: three lists (dynasty, poet, poem) over three panes (poem, notes,
// biography). Every reading operation is a slot; everything it finds out is a signal.
class LumoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LumoWidget(QWidget *parent = nullptr, const char *name = nullptr);
    ~LumoWidget() override;

    void initialize();
    // Whether the database opened when the widget was made.
    bool isConnected() const { return connected; }

    // What the slots that ask the user do once they have the answer, so that they can
    // also be driven without a modal dialog.
    void recordNumberChosen(int number);
    void deleteBookmarks(const BookmarkList &checked);
    QString exportText();
    // Writes the export file; an empty string on success, else the reason.
    static QString writeExport(const QString &fileName, const QString &text);

    static QString decodeUtf8(const char *bytes);

    // The script the lists and panes show the collection in. Setting it shows them again
    // in the new script; what the signals carry stays as stored.
    DisplayScript *displayScript() const { return display.get(); }

    // The panes' text size, in steps of PaneZoom around the start size.
    int zoomStep() const { return zoom; }

    // The share of space between the panes, for the window to keep: the poem against
    // notes and biography, and the notes against the biography. Empty while not connected.
    QList<int> poemSplit() const;
    QList<int> notesSplit() const;
    void setSplits(const QList<int> &poem, const QList<int> &notes);

public slots:
    void dynastyActivated(int index);
    void poetActivated(int index);
    void poemActivated(int index);
    void changeFont(QFont font);
    void educe();
    void loadHistory();
    void addHistory();
    void history();
    void historyPrev();
    void historyNext();
    void clearHistory();
    void record();
    void recordFirst();
    void recordPrev();
    void recordNext();
    void recordLast();
    void recordRandom();
    void recordNumber();
    void bookmark();
    void addBookmark();
    void modifyBookmark();
    void clearBookmark();
    void selectBookmark(Bookmark bm);
    // A poem found by a search, by its running number: shown as a choice in the lists
    // shows it (and recorded in the history), the words marked in the poem pane until
    // another poem is shown.
    void showFound(int id, const QStringList &words);
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // Clamped to the range of PaneZoom.
    void setZoomStep(int step);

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
    void zoomChanged(int step);
    // A command that the database did not carry out: what it could not read or write.
    void databaseError(QString message);

private:
    class Action;
    struct Shown;
    Shown shown() const;
    void restore(const Shown &before);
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
    void countPoems();
    void countPoetPoems();
    void queryPoemId();
    void takeTarget(int id, const PoemKey &key);
    void takeHistoryEntry(int id, const PoemKey &key, const QDateTime &time);
    void setHistoryNone();
    // Gives a pane a text as stored, shown in the display script; kept in `stored` to be
    // shown again in another script.
    void showText(TextPane *pane, QString &stored, const QString &text);
    void showScript();
    void applyZoom();
    // Marks the searched words in the poem pane, as extra selections: the text stays.
    void applyHighlight();

    QGridLayout *gridLayout = nullptr;
    QSplitter *hSplitter = nullptr;
    QSplitter *vSplitter = nullptr;
    QComboBox *dynastyBox = nullptr;
    QComboBox *poetBox = nullptr;
    QComboBox *poemBox = nullptr;
    TextPane *poemEdit = nullptr;
    TextPane *memoEdit = nullptr;
    TextPane *poetEdit = nullptr;
    // Not a child object: a widget without a database has no children at all.
    std::unique_ptr<DisplayScript> display;
    // The words marked in the poem pane; empty when none are.
    QStringList highlighted;
    QString poemStored;
    QString memoStored;
    QString poetStored;
    QFont paneFont;
    int zoom = 0;
    QString dynastyNo;
    QString poetNo;
    QString poemNo;
    bool connected = false;
    CatalogueList *dynastyList = nullptr;
    CatalogueList *poetList = nullptr;
    CatalogueList *poemList = nullptr;
    int dynastyPos = -1;
    int poetPos = -1;
    int poemPos = -1;
    int poemTotal = 0;
    int poetPoemTotal = 0;
    int poemId = 0;
    int minPoemId = 0;
    int maxPoemId = 0;
    int historyId = -1;
    int minHistoryId = -1;
    int maxHistoryId = -1;
    QDateTime historyTime;
    bool fromUser = false;
    BookmarkList bookmarks;
    // What the running command could not write.
    QString failure;

    // Seeded per run; LUMO_RANDOM_SEED makes the sequence reproducible.
    QRandomGenerator random;

    // The reading tables change only by an import, which leaves a new version stamp: the
    // lists are refilled only when it or their parent codes changed.
    Catalogue catalogue;
};
