/*
 * Shows one of two messages in a panel laid over the widget given to cover(). showCount() and
 * showUnconnected() choose between them, and each showing ends in place(), which sizes and centres
 * the panel. An event filter on the covered widget calls place() again when that widget moves or
 * resizes.
 */
#include "mainwindow/EmptyNotice.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EmptyNotice::EmptyNotice(QWidget *parent, QAction *import) : QFrame(parent)
{
    setObjectName(QStringLiteral("Empty Notice"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    importButton = new QPushButton(import->text(), this);
    connect(importButton, &QPushButton::clicked, import, &QAction::trigger);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(label);
    layout->addWidget(importButton, 0, Qt::AlignCenter);
    hide();
}

void EmptyNotice::cover(QWidget *widget)
{
    // The filter leaves the old widget first, so that only the present one moves the notice.
    if (covered)
        covered->removeEventFilter(this);
    covered = widget;
    if (covered)
        covered->installEventFilter(this);
    place();
}

void EmptyNotice::showCount(int poems)
{
    if (poems == 0)
        showEmpty();
    else
        hide();
}

void EmptyNotice::showEmpty()
{
    label->setText(tr("诗库是空的：还没有导入任何诗词。\n"
                      "导入 chinese-poetry 诗库后就可以阅读了，通常不到一分钟。"));
    // Shown explicitly, since showUnconnected() may have hidden it.
    importButton->show();
    show();
    raise();
    // Comes after show(), because place() returns early while the notice is hidden.
    place();
}

void EmptyNotice::showUnconnected()
{
    label->setText(tr("没有连接到 Lumo 的数据库，所以读不到诗词。\n"
                      "请检查数据库设置（~/.config/lumo/lumo.conf）后重新启动 Lumo。"));
    importButton->hide();
    show();
    raise();
    place();
}

QString EmptyNotice::text() const
{
    return label->text();
}

bool EmptyNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QFrame::eventFilter(watched, event);
}

void EmptyNotice::place()
{
    if (!covered || isHidden())
        return;
    // Where no window manager maximizes the window, an unconnected browser is tiny: the
    // window grows until the notice can be read.
    const QSize hint = sizeHint().expandedTo(QSize(480, 0));
    // A hint of 480x120 over a browser of 300x400 lacks 480 + 40 - 300 = 220 in width and nothing
    // in height.
    const QSize lacking = (hint + QSize(40, 40) - covered->size()).expandedTo(QSize(0, 0));
    if (lacking.width() > 0 || lacking.height() > 0) {
        // The same target however often a resize still on its way brings us here.
        window()->resize(window()->size().expandedTo(window()->size() + lacking));
    }
    const QRect area = covered->geometry();
    // With a hint 480 wide, a browser of 540 gives 500; one of 1000 stops at 560.
    const int width = qBound(hint.width(), area.width() - 40, 560);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : hint.height();
    resize(width, height);
    // Both rectangles fit together because the notice and the covered widget share a parent.
    move(area.center() - rect().center());
}
