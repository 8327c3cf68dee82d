#pragma once

#include "poem/AnthologyText.h"

#include <QList>
#include <QString>

// The other readings of a poem that search finds it by, besides its title, poet and text:
// each anthology's own text, then that text without its bracketed notes where that
// differs, then the poem's own text without its notes where that differs (so that a
// clause, which is counted without them, finds its poem: 直三十里 of 直[上]三十里). The
// index holds them line by line in one field; each line knows its anthology (none for
// the poem's own).
class OtherReadings
{
public:
    struct Line
    {
        QString text;
        QString source;
    };

    static QList<Line> lines(const QString &text, const AnthologyTexts &anthologies);
    // The lines joined by line breaks, which no word of a query holds.
    static QString field(const QString &text, const AnthologyTexts &anthologies);
};
