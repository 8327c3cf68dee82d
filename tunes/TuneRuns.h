#pragma once

#include "text/Clause.h"

#include <QList>
#include <QString>

// The runs of a 词 (what its tune's forms count): its text split at ，。；？！ and at each
// line's end, the bracketed notes taken out, counted in Han characters. A 、 never ends a
// run: editors use it for 领字 and 逗 (凭栏处、潇潇雨歇 is one run of 满江红). scripts/tunes
// splits the collection's 词 the same way.
class TuneRuns
{
public:
    static bool endsRun(char32_t c);
    // Each run's Han characters with their places in the text; runs without any left out.
    static QList<Clause> of(const QString &text);
    static QList<int> lengths(const QList<Clause> &runs);
};
