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
class SearchController;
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
    // The concordance of the current search, in the dock below the centre.
    void createConcordanceDock();
    void showConcordance();
    // An action that runs a browser command; the navigation commands also follow the
    // browser's enabled state and carry an icon.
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
    // 系统 → 打印… and 导出为 PDF…: the page as shown, on paper.
    void printPoem();
    void exportPdf();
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
    // The field, the results' dock and the session behind them.
    SearchController *searchController = nullptr;
    QDockWidget *concordanceDock = nullptr;
    ConcordanceView *concordance = nullptr;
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
};
