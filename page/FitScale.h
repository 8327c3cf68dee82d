#pragma once

#include <QFont>

#include <functional>

// The page's one shrink-to-fit step, across and down: when the longest piece of a text
// that no break may split is longer than the room for it, the font shrinks until it fits
// or reaches the style's floor. Measured again at each smaller size, since hinting does not
// scale exactly; the font given back is the last one measured.
class FitScale
{
public:
    // How long the longest piece that may not be broken is, set in a font.
    using Longest = std::function<double(const QFont &)>;

    // The fit of a text in `font` for `room`, shrinking to `minScale` of its size at most.
    static FitScale of(const QFont &font, double room, double minScale, const Longest &longest);

    // The share of the font's size the text is set at: 1 when it did not shrink.
    double scale = 1;
    QFont font;

    // Measurements at most: one at the full size, then at each smaller one.
    static constexpr int attempts = 3;
};
