#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMainWindow;

// The window's actions: their texts and tips, shortcuts, icons, check marks and object
// names. They run nothing of their own: the window connects each to its command.
class WindowActions : public QObject
{
    Q_OBJECT

public:
    // The actions belong to the window, which also holds those whose shortcut works
    // wherever the focus is.
    explicit WindowActions(QMainWindow *window);

    // The icon NAME as compiled into the program.
    static QString iconPath(const QString &name);

    // Zoom in and out while there is a step to take.
    void showZoomStep(int step);
    // Nothing to step through: the record and history commands stay off.
    void disableStepping();

    QAction *importAction = nullptr;
    QAction *rebuildSearchAction = nullptr;
    QAction *educeAction = nullptr;
    QAction *printAction = nullptr;
    QAction *pdfAction = nullptr;
    QAction *recordFirstAction = nullptr;
    QAction *recordPrevAction = nullptr;
    QAction *recordNextAction = nullptr;
    QAction *recordLastAction = nullptr;
    QAction *recordRandomAction = nullptr;
    QAction *recordNumberAction = nullptr;
    QAction *historyPrevAction = nullptr;
    QAction *historyNextAction = nullptr;
    QAction *clearHistoryAction = nullptr;
    QAction *historyListAction = nullptr;
    QAction *addBookmarkAction = nullptr;
    QAction *modifyBookmarkAction = nullptr;
    QAction *clearBookmarkAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomResetAction = nullptr;
    QAction *acrossAction = nullptr;
    QAction *downAction = nullptr;
    QAction *editPoemAction = nullptr;
    // 查看 → 底本: the collection's text (全集本) or an anthology's (选本) on the page.
    QAction *corpusTextAction = nullptr;
    QAction *anthologyTextAction = nullptr;
    QAction *noteAction = nullptr;
    QAction *toneMarksAction = nullptr;
    QAction *pinyinAction = nullptr;
    QAction *toneLegendAction = nullptr;
    QAction *tunePageAction = nullptr;
    QAction *concordanceAction = nullptr;
    QAction *readAloudAction = nullptr;
    // 工具 → 格律检测…: the writing desk.
    QAction *verseDeskAction = nullptr;
    QAction *findAction = nullptr;
    QAction *nextResultAction = nullptr;
    QAction *previousResultAction = nullptr;

private:
    void createSystemActions();
    void createReadingActions();
    void createViewActions();
    void createSearchActions();
    // An action from its descriptive text (the tool button's tip and the status bar's
    // while highlighted) and its menu text; the navigation commands carry an icon.
    QAction *newAction(const QString &description, const QString &menuText,
                       const QString &icon = QString());
    // An action whose tool tip is its status tip.
    QAction *newTipped(const QString &menuText, const QString &description);

    QMainWindow *window;
};
