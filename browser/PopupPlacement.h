#pragma once

#include <QRect>

// Where a list's popup goes: where the combo box wants it, but never wider nor higher than
// the window it belongs to, nor out of it, so that an entry of a thousand characters
// cannot stretch it across the screen, nor 陸游's 9,417 titles down it: the list scrolls.
// Widget-free: rectangles in screen coordinates.
class PopupPlacement
{
public:
    static QRect within(const QRect &wanted, const QRect &window);
};
