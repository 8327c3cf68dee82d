#pragma once

#include "browser/BookmarkList.h"

#include <QMainWindow>
#include <QString>

class EmptyNotice;
class LumoWidget;
class QAction;
class QLabel;
class QMenu;

// The one top-level window: menus, tool bar and status labels around the browser.
// Every command goes to a browser slot; every report of the browser arrives here.
class LumoMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit LumoMainWindow(QWidget *parent = nullptr, const char *name = nullptr);

    // "img/NAME.xpm" from the working directory, else the copy compiled into the program.
    static QString iconPath(const QString &name);

public slots:
    void bookmarkChanged(BookmarkList bml);

private slots:
    void poemCount(int count);
    void poetCount(QString poet, int);
    void poemIndex(int index);
    void about();
    void aboutQt();
    void importPoetry();

signals:
    void selectBookmark(Bookmark bm);

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    // An action that runs a browser command; the navigation commands also follow the
    // browser's enabled state and carry an icon.
    QAction *newAction(const QString &description, const QString &menuText,
                       void (LumoWidget::*command)(),
                       void (LumoWidget::*enabled)(bool) = nullptr,
                       const QString &icon = QString());

    LumoWidget *browser = nullptr;
    EmptyNotice *notice = nullptr;
    QAction *importAction = nullptr;
    QAction *educeAction = nullptr;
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
    QMenu *bookmarkMenu = nullptr;
    QLabel *poemCountLabel = nullptr;
    QLabel *poetCountLabel = nullptr;
    QLabel *poemIndexLabel = nullptr;
};
