#pragma once

#include <QCoreApplication>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class ScriptActions;
class WindowActions;

// The window's menu bar, left to right 系统, 记录, 历史, 书签, 选本, 查看, 工具 and 帮助, and
// its tool bar of the navigation commands, in the order the reader finds them.
class WindowMenus
{
    Q_DECLARE_TR_FUNCTIONS(WindowMenus)

public:
    WindowMenus(QMainWindow *window, const WindowActions &actions, ScriptActions *scripts);

    // 书签(&B), filled by BookmarkMenu.
    QMenu *bookmarkMenu = nullptr;
    // 选本(&A), filled by SelectionMenu.
    QMenu *selectionMenu = nullptr;
    // The tool bar ("Tool Bar"), which the search field ends.
    QToolBar *toolBar = nullptr;
    // 帮助(&H)'s entries.
    QAction *manualItem = nullptr;
    QAction *aboutItem = nullptr;
    QAction *aboutQtItem = nullptr;

private:
    void createMenus(QMainWindow *window, const WindowActions &actions, ScriptActions *scripts);
    void createToolBar(QMainWindow *window, const WindowActions &actions);
};
