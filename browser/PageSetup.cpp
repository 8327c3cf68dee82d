/*
 * Gives a scroll area its canvas and copy commands, and turns Ctrl + wheel movement into text-size
 * steps.
 */
#include "browser/PageSetup.h"

#include "browser/PaneZoom.h"

#include <QAction>
#include <QScrollArea>
#include <QWheelEvent>

void PageSetup::prepare(QScrollArea *page, QWidget *canvas, const std::function<void()> &copy,
                        const std::function<void()> &copyWithPinyin)
{
    page->setWidget(canvas);
    // The page sizes the canvas itself; a resizable widget would be resized by the scroll area.
    page->setWidgetResizable(false);
    page->setFocusPolicy(Qt::StrongFocus);
    page->setBackgroundRole(QPalette::Base);
    canvas->setAutoFillBackground(false);
    auto *copyAction = new QAction(tr("复制诗文"), page);
    copyAction->setShortcut(QKeySequence::Copy);
    // Ctrl+C acts only while the focus is in this page or its children.
    copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copyAction, &QAction::triggered, page, copy);
    page->addAction(copyAction);
    auto *withPinyin = new QAction(tr("复制带拼音"), page);
    withPinyin->setObjectName(QStringLiteral("copyWithPinyin"));
    QObject::connect(withPinyin, &QAction::triggered, page, copyWithPinyin);
    page->addAction(withPinyin);
    page->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Half a notch (60) leaves steps at 0 and pending at 60; another 60 gives one step. Without Ctrl
// nothing is touched, and the caller scrolls.
bool PageSetup::zoomSteps(QWheelEvent *event, int &pending, int *steps)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    *steps = PaneZoom::notches(pending, event->angleDelta().y());
    event->accept();
    return true;
}
