#pragma once

#include "reader/BookmarkList.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class BookmarkMenu;
class ConcordanceDock;
class EmptyNotice;
class ReaderCore;
class LumoWidget;
class SearchDock;
class SearchField;
class SearchIndexCheck;
class SearchResultModel;
class QCloseEvent;
class StatusLabels;
class SystemCommands;
class WindowActions;
class WindowSettings;

// The one top-level window around the browser: it makes its parts (WindowActions and
// WindowMenus, StatusLabels, BookmarkMenu, the search and the concordance docks) and
// connects each command to the browser or the part that runs it. It opens as it was
// left (WindowSettings) and keeps its settings when it is closed.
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

signals:
    void selectBookmark(Bookmark bm);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Each action to what it runs; the navigation commands follow the browser's
    // enabled state.
    void connectCommands();
    // The results' dock, hidden until the first search, on the right.
    void createSearchDock();
    void search();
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
    void databaseAnswered();
    void restoreWindow(const WindowSettings &kept);
    void saveWindow();

    LumoWidget *browser = nullptr;
    EmptyNotice *notice = nullptr;
    WindowActions *actions = nullptr;
    StatusLabels *status = nullptr;
    BookmarkMenu *bookmarkMenu = nullptr;
    SystemCommands *systemCommands = nullptr;
    SearchField *searchField = nullptr;
    SearchResultModel *searchResults = nullptr;
    SearchDock *searchDock = nullptr;
    ConcordanceDock *concordanceDock = nullptr;
    // The index's probes, compared once for each index the window meets.
    SearchIndexCheck *indexCheck = nullptr;
    QString checkedIndex;
    QString indexDamage;
    // Whether the results dock was opened in this run (its first width is the window's).
    bool dockOpened = false;
};
