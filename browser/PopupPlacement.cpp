#include "browser/PopupPlacement.h"

#include <QtGlobal>

QRect PopupPlacement::within(const QRect &wanted, const QRect &window)
{
    if (!window.isValid() || !wanted.isValid())
        return wanted;
    QRect placed = wanted;
    placed.setWidth(qMin(wanted.width(), window.width()));
    // Pushed back inside from the right first, then from the left.
    if (placed.right() > window.right())
        placed.moveRight(window.right());
    if (placed.left() < window.left())
        placed.moveLeft(window.left());
    return placed;
}
