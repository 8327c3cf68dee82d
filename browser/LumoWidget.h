#pragma once

#include "page/PageStyle.h"
#include "print/PoemSheets.h"
#include "prosody/CharMark.h"
#include "reader/BookmarkList.h"
#include "reader/ReaderCore.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class DisplayScript;
class DrawnText;
class PoemPage;
class PoemProsody;
class QPagedPaintDevice;
class VerticalPage;
class QComboBox;
class QStackedWidget;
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
    // The folder the export's save dialog opens in: the one last written to, kept by the
    // window across restarts; empty at first (the documents folder).
    QString exportFolder() const { return lastExportFolder; }
    void setExportFolder(const QString &folder) { lastExportFolder = folder; }

    // The script the lists and panes show the collection in. Setting it shows them again
    // in the new script; what the signals carry stays as stored.
    DisplayScript *displayScript() const { return display.get(); }

    // The panes' text size, in steps of PaneZoom around the start size.
    int zoomStep() const { return zoom; }

    // Whether the poem's editable text pane shows in the page's place.
    bool isEditing() const { return editing; }
    // Whether the page is set down the page (竖排) rather than across (横排).
    bool isVertical() const { return vertical; }

    // The page as shown, with the notes and the biography, as sheets to print.
    PoemSheets::Poem sheets();
    // Prints them on a printer (or any paged device); false when it could not be painted
    // on. What was drawn goes to `record` when one is given.
    bool printTo(QPagedPaintDevice *device, DrawnText *record = nullptr);
    // Writes them as a PDF; an empty string on success, else the reason (an existing file
    // is then left as it was).
    QString writePdf(const QString &fileName);

    // Whether the page marks the tones under the characters and checks regulated verse;
    // while it does, the notes pane hides the 平仄 block, which says the same.
    bool toneMarksShown() const { return marking; }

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
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // Clamped to the range of PaneZoom.
    void setZoomStep(int step);
    // Shows the poem's text pane (true) or the page (false) in the same place.
    void setEditing(bool edit);
    // 竖排 (true) or 横排 (false).
    void setVertical(bool down);
    // The tone marks on the page, across and down, and on paper.
    void setToneMarksShown(bool shown);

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
    // What an add did: the poem's bookmark added, or there already.
    void bookmarkAdded(Bookmark bm, bool already);
    void zoomChanged(int step);
    // The export wrote the poem on show to this file.
    void exported(QString fileName);
    // A command that the database did not carry out: what it could not read or write.
    void databaseError(QString message);
    // A command that the database carried out whole.
    void databaseAnswered();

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
    // Sets the page anew from the core's poem, in the display script.
    void showPage();
    void stylePage();
    // The tone marks and the check of the poem on show, on the page as it shows the text.
    void showProsody();
    // The notes' heads and lists, the 平仄 block hidden while the page marks the tones.
    void formatNotes();
    // The page in view given the poem, and its searched words when asked.
    void fillPage(bool withMarks);
    // The tone marks of the poem on show, on its text as shown; none while they are off.
    QList<CharMark> toneMarks();

    ReaderCore *core = nullptr;
    QGridLayout *gridLayout = nullptr;
    QSplitter *hSplitter = nullptr;
    QSplitter *vSplitter = nullptr;
    QComboBox *dynastyBox = nullptr;
    QComboBox *poetBox = nullptr;
    QComboBox *poemBox = nullptr;
    // The page and the poem's text pane, one of them in view.
    QStackedWidget *poemStack = nullptr;
    PoemPage *page = nullptr;
    VerticalPage *verticalPage = nullptr;
    TextPane *poemEdit = nullptr;
    TextPane *memoEdit = nullptr;
    TextPane *poetEdit = nullptr;
    // Not a child object: a widget without a database has no children at all.
    std::unique_ptr<DisplayScript> display;
    QFont paneFont;
    int zoom = 0;
    QString lastExportFolder;
    bool editing = false;
    bool vertical = false;
    PageStyle pageStyle;
    bool marking = true;
    // Worked out once for each poem shown, not at each paint or script: the poem it was
    // made for (its stored text, notes and collection).
    std::unique_ptr<PoemProsody> prosody;
    QStringList prosodyOf;
};
