#pragma once

#include "reader/BookmarkList.h"
#include "reader/ReaderCore.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class DisplayScript;
class QComboBox;
class QGridLayout;
class QSplitter;
class TextPane;

// The browser: a view of the reader's core, its three lists (dynasty, poet, poem) over
// three panes (poem, notes, biography). Every reading operation is a slot that goes to the
// core; everything the core finds out comes out of here as a signal. Without a core (no
// database connection) it has no children and its slots do nothing.
class LumoWidget : public QWidget
{
    Q_OBJECT

public:
    // Takes the core, made on an open connection; null when there is none.
    explicit LumoWidget(std::unique_ptr<ReaderCore> core, QWidget *parent = nullptr,
                        const char *name = nullptr);
    ~LumoWidget() override;

    void initialize();
    // Whether the widget was given a connected core.
    bool isConnected() const { return core != nullptr; }
    ReaderCore *reader() const { return core; }

    // What the slots that ask the user do once they have the answer, so that they can
    // also be driven without a modal dialog.
    void recordNumberChosen(int number);
    void deleteBookmarks(const BookmarkList &checked);
    QString exportText();
    // Writes the export file; an empty string on success, else the reason.
    static QString writeExport(const QString &fileName, const QString &text);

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
    // A poet found by a search: chosen as a choice in the poet list chooses it.
    void choosePoet(const QString &dynastyNo, const QString &poetNo);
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
    void buildView();
    void forwardReports();
    // Runs a command of the core, when there is one.
    template<typename... Args, typename... Given>
    void command(void (ReaderCore::*slot)(Args...), Given &&...given)
    {
        if (core)
            (core->*slot)(std::forward<Given>(given)...);
    }
    TextPane *pane(ReaderCore::Pane which) const;
    // Gives a pane the core's text as stored, shown in the display script.
    void showText(ReaderCore::Pane which, const QString &text);
    // The notes pane with the anthologies' own texts of the poem.
    void showNotes();
    void showScript();
    void applyZoom();
    // Marks the searched words in the poem pane, as extra selections: the text stays.
    void applyHighlight();

    ReaderCore *core = nullptr;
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
    QFont paneFont;
    int zoom = 0;
};
