#include "browser/PaneZoom.h"

#include <algorithm>

namespace {

// Finer near the start size, where a reader settles, coarser towards the ends.
constexpr int percents[] = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
static_assert(sizeof(percents) / sizeof(percents[0]) == PaneZoom::maxStep - PaneZoom::minStep + 1);

} // namespace

int PaneZoom::clamp(int step)
{
    return std::clamp(step, minStep, maxStep);
}

int PaneZoom::percent(int step)
{
    return percents[clamp(step) - minStep];
}

double PaneZoom::pointSize(double start, int step)
{
    return start * percent(step) / 100.0;
}

int PaneZoom::notches(int &pending, int delta)
{
    pending += delta;
    const int steps = pending / 120;
    pending -= steps * 120;
    return steps;
}
