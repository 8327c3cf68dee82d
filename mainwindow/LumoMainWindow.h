#pragma once

#include "reader/BookmarkList.h"
#include "text/DisplayScript.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class ConcordanceView;
class EmptyNotice;
class QDockWidget;
class ReaderCore;
class LumoWidget;
class SearchDock;
class SearchField;
class SearchIndexCheck;
class SearchResultModel;
class QAction;
class QActionGroup;
class QCloseEvent;
class QLabel;
class QMenu;
class WindowSettings;

// The one top-level window: menus, tool bar and status labels around the browser.
// Every command goes to a browser slot; every report of the browser arrives here.
// It opens as it was left (WindowSettings) and keeps its settings when it is closed.
class LumoMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Takes the reader's core, made on an open connection; null when there is none.
    explicit LumoMainWindow(std::unique_ptr<ReaderCore> core, QWidget *parent = nullptr,
                            const char *name = nullptr);

    // The icon NAME as compiled into the program.
    static QString iconPath(const QString &name);

public slots:
    void bookmarkChanged(BookmarkList bml);

private slots:
    void poemCount(int count);
    void poetCount(QString poet, int);
    void poemIndex(int index);
    void databaseError(QString message);
    void databaseAnswered();
    void about();
    void aboutQt();
    void importPoetry();

signals:
    void selectBookmark(Bookmark bm);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    // The results' dock, hidden until the first search, on the right.
    void createSearchDock();
    void search();
    // The concordance of the current search, in the dock below the centre.
    void showConcordance();
    // Enables the search field while there is an index to search, else says why. An
    // index swapped in meanwhile is found here, on the window's next activation.
    void checkSearch();
    // Disables the field when the index itself is unusable; a passing failure only shows.
    void searchFailed(const QString &reason, bool indexUnusable);
    // The field disabled with the reason as its placeholder, the detail as its tip and
    // the dock's status, each with the way out: the rebuild in the 系统 menu.
    void searchUnavailable(const QString &reason, const QString &detail);
    // searchUnavailable() for an index written in another normalization (SearchText::version()).
    void otherNormalization();
    void rebuildSearch();
    // F3, Shift+F3: the next or previous poem of the results, or a word at either end.
    void stepResults(int direction);
    // An action that runs a browser command, if one is given; the navigation commands
    // also follow the browser's enabled state and carry an icon.
    QAction *newAction(const QString &description, const QString &menuText,
                       void (LumoWidget::*command)(), void (LumoWidget::*enabled)(bool) = nullptr,
                       const QString &icon = QString());
    QAction *newScriptAction(const QString &text, const QString &description,
                             DisplayScript::Script script);
    // The bookmark entries and the poet's status text in the display script.
    void showBookmarks();
    void showPoetCount();
    void showScript(DisplayScript::Script script);
    // Disables a script whose conversion cannot be loaded, with the reason as its tip.
    void checkScripts();
    void showToneLegend();
    void zoomChanged(int step);
    void restoreWindow(const WindowSettings &kept);
    void saveWindow();

    LumoWidget *browser = nullptr;
    EmptyNotice *notice = nullptr;
    QAction *importAction = nullptr;
    QAction *rebuildSearchAction = nullptr;
    QAction *educeAction = nullptr;
    QAction *printAction = nullptr;
    QAction *pdfAction = nullptr;
    QAction *acrossAction = nullptr;
    QAction *downAction = nullptr;
    QAction *historyPrevAction = nullptr;
    QAction *historyNextAction = nullptr;
    QAction *clearHistoryAction = nullptr;
    QAction *recordFirstAction = nullptr;
    QAction *recordPrevAction = nullptr;
    QAction *recordNextAction = nullptr;
    QAction *recordLastAction = nullptr;
    QAction *recordRandomAction = nullptr;
    QAction *recordNumberAction = nullptr;
    QAction *addBookmarkAction = nullptr;
    QAction *modifyBookmarkAction = nullptr;
    QAction *clearBookmarkAction = nullptr;
    QAction *storedScriptAction = nullptr;
    QAction *simplifiedScriptAction = nullptr;
    QAction *traditionalScriptAction = nullptr;
    QActionGroup *scriptGroup = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomResetAction = nullptr;
    QAction *editPoemAction = nullptr;
    QAction *toneMarksAction = nullptr;
    QAction *toneLegendAction = nullptr;
    QAction *concordanceAction = nullptr;
    QAction *findAction = nullptr;
    QAction *nextResultAction = nullptr;
    QAction *previousResultAction = nullptr;
    SearchField *searchField = nullptr;
    SearchResultModel *searchResults = nullptr;
    SearchDock *searchDock = nullptr;
    QDockWidget *concordanceDock = nullptr;
    ConcordanceView *concordance = nullptr;
    // The index's probes, compared once for each index the window meets.
    SearchIndexCheck *indexCheck = nullptr;
    QString checkedIndex;
    QString indexDamage;
    QMenu *bookmarkMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QLabel *poemCountLabel = nullptr;
    QLabel *poetCountLabel = nullptr;
    QLabel *poemIndexLabel = nullptr;
    // What the browser last reported, as stored, to be shown again in another script.
    BookmarkList bookmarks;
    QString poetName;
    int poetTotal = 0;
    bool poetReported = false;
    // Whether the status bar says that the server did not answer.
    bool serverAwayShown = false;
    // Whether the results dock was opened in this run (its first width is the window's).
    bool dockOpened = false;
};
