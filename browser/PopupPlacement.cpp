#include "browser/PopupPlacement.h"

#include <QtGlobal>

QRect PopupPlacement::within(const QRect &wanted, const QRect &window)
{
    if (!window.isValid() || !wanted.isValid())
        return wanted;
    QRect placed = wanted;
    placed.setWidth(qMin(wanted.width(), window.width()));
    placed.setHeight(qMin(wanted.height(), window.height()));
    // Pushed back inside from the right first, then from the left; from below, then above.
    if (placed.right() > window.right())
        placed.moveRight(window.right());
    if (placed.left() < window.left())
        placed.moveLeft(window.left());
    if (placed.bottom() > window.bottom())
        placed.moveBottom(window.bottom());
    if (placed.top() < window.top())
        placed.moveTop(window.top());
    return placed;
}
