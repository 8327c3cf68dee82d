#pragma once

#include <QRect>

// Where a list's popup goes: where the combo box wants it, but never wider than the window
// it belongs to nor out of it sideways, so that an entry of a thousand characters cannot
// stretch it across the screen. Widget-free: rectangles in screen coordinates.
class PopupPlacement
{
public:
    static QRect within(const QRect &wanted, const QRect &window);
};
