#pragma once

#include <QCoreApplication>

#include <functional>

class QScrollArea;
class QWheelEvent;
class QWidget;

// What the two pages, across and down, have alike: the canvas in a scroll area on the
// text's ground, the copy command (Ctrl+C and 复制诗文 in the context menu), and Ctrl +
// wheel asking for another text size.
class PageSetup
{
    Q_DECLARE_TR_FUNCTIONS(PageSetup)

public:
    // 复制带拼音 in the context menu too: `copyWithPinyin` copies each line under its pinyin.
    static void prepare(QScrollArea *page, QWidget *canvas, const std::function<void()> &copy,
                        const std::function<void()> &copyWithPinyin);
    // Whether the event is Ctrl + wheel (then taken); `steps` the text-size steps it asks
    // for, 0 while half notches add up.
    static bool zoomSteps(QWheelEvent *event, int &pending, int *steps);
};
