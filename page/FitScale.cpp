#include "page/FitScale.h"

#include "page/PageStyle.h"

#include <algorithm>

FitScale FitScale::of(const QFont &font, double room, double minScale, const Longest &longest)
{
    FitScale fit;
    fit.font = font;
    for (int attempt = 1;; ++attempt) {
        const double length = longest(fit.font);
        if (length <= room || fit.scale <= minScale || attempt == attempts)
            return fit;
        // A little under the ratio, so that rounding at the new size does not leave it over.
        fit.scale = std::max(minScale, fit.scale * room / length * 0.995);
        fit.font = PageStyle::scaled(font, fit.scale);
    }
}
