#pragma once

// The text size of the three panes, in steps around the size they start with: from 50 %
// to 400 %, step 0 being the start size.
class PaneZoom
{
public:
    static constexpr int minStep = -4;
    static constexpr int maxStep = 8;

    // A step in range: the nearest end for one outside it.
    static int clamp(int step);
    // The size at a step, in per cent of the start size.
    static int percent(int step);
    // The point size at a step for a start size.
    static double pointSize(double start, int step);
    // Whole notches of a mouse wheel (120 eighths of a degree each) in the movement
    // pending plus delta; what is left of a notch stays pending. A wheel that reports
    // finer movements adds them up.
    static int notches(int &pending, int delta);
};
