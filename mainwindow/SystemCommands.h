#pragma once

#include <QObject>

class LumoWidget;
class QWidget;

// The commands that open a window of their own: the import of a collection, the tone
// legend, and the two about boxes.
class SystemCommands : public QObject
{
    Q_OBJECT

public:
    SystemCommands(LumoWidget *browser, QWidget *window);

    // 系统 → 导入诗库…: the new collection in the lists and panes at once, with no restart.
    void importPoetry();
    // One legend, kept open beside the poem as long as the reader likes.
    void showToneLegend();
    void about();
    void aboutQt();

signals:
    // A collection was imported and is on show.
    void imported();

private:
    LumoWidget *browser;
    QWidget *window;
};
