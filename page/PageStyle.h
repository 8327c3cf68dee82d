#pragma once

#include <QFont>
#include <QString>

// How the page sets a poem: the reading font and its spacing, and how far the text may
// shrink before the page scrolls sideways instead.
struct PageStyle
{
    QFont font;
    // Baseline to baseline, in heights of the font: between the poem's lines, and
    // between the rows of one line broken in two.
    double lineSpacing = 1.9;
    double rowSpacing = 1.35;
    // The smallest share of the font's size the text shrinks to.
    double minScale = 0.7;
    // Space left free at each side, in pixels.
    double margin = 24;
    // Room for the pinyin: over each row across, beside each column down (PinyinStyle).
    bool pinyin = false;

    // The serif that suits the script, when it is installed: Noto Serif CJK TC for
    // traditional characters (原文 is mostly traditional), SC for simplified; else the
    // given font's family.
    static QString serifFamily(bool simplified, const QString &fallback);
    // A font at a share of its size, in points or pixels as it was given.
    static QFont scaled(const QFont &font, double scale);
};
