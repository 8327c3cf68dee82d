#pragma once

#include "reader/BookmarkList.h"
#include "reader/ReaderCore.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class DisplayScript;
class ExportController;
class PoemView;
class QComboBox;
class QGridLayout;

// The browser: a view of the reader's core, its three lists (dynasty, poet, poem) over
// the poem's view (PoemView: the page or the poem's text, the notes, the biography). Every
// reading operation is a slot that goes to the core; everything the core finds out comes
// out of here as a signal. Without a core (no database connection) it has no children
// and its slots do nothing.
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
    // The poem, its notes and its biography as shown; null while not connected.
    PoemView *view() const { return poemView; }
    // The export, the PDF, the printout and the concordance's CSV files.
    ExportController *exporter() const { return exports.get(); }

    // What the slots that ask the user do once they have the answer, so that they can
    // also be driven without a modal dialog.
    void recordNumberChosen(int number);
    void deleteBookmarks(const BookmarkList &checked);

    // The script the lists and panes show the collection in. Setting it shows them again
    // in the new script; what the signals carry stays as stored.
    DisplayScript *displayScript() const { return display.get(); }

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
    // 批注…: the editor of the reader's own note on the poem on show.
    void editNote();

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

    ReaderCore *core = nullptr;
    QGridLayout *gridLayout = nullptr;
    QComboBox *dynastyBox = nullptr;
    QComboBox *poetBox = nullptr;
    QComboBox *poemBox = nullptr;
    PoemView *poemView = nullptr;
    // Not child objects: a widget without a database has no children at all.
    std::unique_ptr<DisplayScript> display;
    std::unique_ptr<ExportController> exports;
};
