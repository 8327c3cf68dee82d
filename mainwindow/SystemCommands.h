#pragma once

#include <QObject>

class DraftKeeper;
class LumoWidget;
class QWidget;

// The commands that open a window of their own: the import of a collection, the tone
// legend, the tune's page, the writing desk, and the two about boxes.
class SystemCommands : public QObject
{
    Q_OBJECT

public:
    SystemCommands(LumoWidget *browser, QWidget *window);

    // 系统 → 导入诗库…: the new collection in the lists and panes at once, with no restart.
    void importPoetry();
    // One legend, kept open beside the poem as long as the reader likes.
    void showToneLegend();
    // 查看 → 词谱…: one tune's page, on the tune of the 词 on show (the first tune a 失调名
    // has the runs of) when there is one; a row of it shows its 词.
    void showTunePage();
    // A click on the line under the poem: the page of its tune, for a 词 only.
    void showTuneOfLine();
    // 工具 → 格律检测…: the writing desk, one however often it is asked for, with the
    // drafts' list.
    void showVerseDesk();
    void about();
    void aboutQt();

signals:
    // A collection was imported and is on show.
    void imported();

private:
    LumoWidget *browser;
    QWidget *window;
    // The desk's drafts, from the start: what a session before left in the state folder is
    // saved as soon as the server answers, the desk opened or not. None without a database.
    DraftKeeper *drafts = nullptr;
};
