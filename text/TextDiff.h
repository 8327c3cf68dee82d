#pragma once

#include "text/SearchText.h"

#include <QList>
#include <QString>

// Where one text of a poem differs from another: the runs of its characters that a longest
// common subsequence of the two leaves out, compared after search's normalization (so 牀
// and 床 differ, 風 and 风 do not). Punctuation and white space never count.
class TextDiff
{
public:
    // Larger pairs are not compared (their product of lengths, in characters): nothing is
    // marked rather than a window held up.
    static constexpr qint64 maxCells = 4'000'000;

    static QList<SearchText::Span> differences(const QString &text, const QString &other);
};
