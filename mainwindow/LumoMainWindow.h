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
class SearchController;
class QCloseEvent;
class ReadAloud;
class StatusLabels;
class SystemCommands;
class UndoOffer;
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each action to what it runs; the navigation commands follow the browser's
    // enabled state.
    void connectCommands();
    void restoreWindow(const WindowSettings &kept);
    void saveWindow();
    // 帮助 → 使用说明: the manual, one window however often it is asked for.
    void showManual();
    // 历史 → 阅读记录…: the history as a list; the entry chosen is shown.
    void showHistoryList();
    // With an empty history, the status bar's one line of help until the first action.
    void showFirstHelp();
    void endFirstHelp();

    LumoWidget *browser = nullptr;
    EmptyNotice *notice = nullptr;
    WindowActions *actions = nullptr;
    StatusLabels *status = nullptr;
    BookmarkMenu *bookmarkMenu = nullptr;
    SystemCommands *systemCommands = nullptr;
    UndoOffer *undoOffer = nullptr;
    // The first run's line of help while it is shown.
    QString firstHelp;
    // The field, the results' dock and the session behind them.
    SearchController *searchController = nullptr;
    ConcordanceDock *concordanceDock = nullptr;
    ReadAloud *readAloud = nullptr;
};
