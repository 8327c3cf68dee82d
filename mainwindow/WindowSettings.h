#pragma once

#include "page/BaseText.h"
#include "print/HandoutOptions.h"
#include "text/DisplayScript.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

// What the window keeps across restarts: its geometry and state (tool bar, docks), the
// share of space between the panes, the display script, the text size, whether the page
// marks the tones and whether it runs across or down, which text it shows (底本), and what
// the last handout held. Kept in a file
// of its own, ~/.config/lumo/window.conf ($XDG_CONFIG_HOME/lumo/window.conf), beside the
// database settings, which hold the password and are never written here. A file edited by
// hand or damaged gives what can be used of it: a value out of its range or that cannot be
// read is left at its default, and a file that held such a value is written back sound.
class WindowSettings
{
public:
    // QMainWindow::saveGeometry and saveState; empty: none kept (the window opens
    // maximized).
    QByteArray geometry;
    QByteArray state;
    // Two sizes each, in pixels; empty: none kept.
    QList<int> poemSplit;
    QList<int> notesSplit;
    DisplayScript::Script script = DisplayScript::Stored;
    int zoomStep = 0;
    // The page down (竖排) rather than across (横排).
    bool vertical = false;
    // 查看 → 标注平仄.
    bool toneMarks = true;
    // 查看 → 底本.
    BaseText::Choice baseText = BaseText::Choice::Corpus;
    // 打印 and 导出为 PDF: the handout's choices, in the group "handout".
    HandoutOptions handout;
    // 查看 → 标注拼音, off at first.
    bool pinyin = false;
    // The folder the export last wrote to; empty: none yet.
    QString exportFolder;

    static QString path();
    static WindowSettings load();
    // False when the file could not be written.
    bool save() const;

    // Whether a window placed at `frame` can be reached on one of the screens (their
    // available geometries): enough of it on one screen to be seen and taken hold of,
    // and its top edge, where the title bar is, on that screen.
    static bool isReachable(const QRect &frame, const QList<QRect> &screens);

    // Whether bytes can be what QWidget::saveGeometry wrote: restoreGeometry accepts any
    // bytes that begin as its own do and reads the rest as positions, however short or
    // wrong they are.
    static bool isGeometry(const QByteArray &bytes);

    // A split as the file held it: two sizes of 0 to maxPaneSize, each raised to at least
    // minPaneSize (a pane opened hidden would look like a poem without text); empty unless
    // both are such numbers and one of them is above 0.
    static QList<int> validSplit(const QStringList &sizes);
    static constexpr int minPaneSize = 40;
    static constexpr int maxPaneSize = 100000;
};
