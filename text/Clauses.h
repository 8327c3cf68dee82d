#pragma once

#include "text/Clause.h"

#include <QList>
#include <QString>
#include <QStringList>

// The lines (行) and clauses (句) of a poem's text. A line is one stored line of the text.
// A clause is a run of text between two punctuation marks (Unicode category P) within one
// line, after the bracketed notes are taken out: （…）, (…), […] and 〖…〗, nested or not
// (the 「京本作…」 notes of 全唐诗 and 全宋诗 stand inside them). A clause's characters are
// its Han characters (Script=Han, the unified ideographs and their extensions, not 〇 or
// 々); a clause without any is not one.
class Clauses
{
public:
    static QStringList lines(const QString &text);
    static QList<Clause> of(const QString &text);
    static bool isHan(char32_t c);
    // The Han characters of a text's first clause (of its first line that has one); empty
    // when it has none: what tells apart the poems of one title.
    static QString first(const QString &text);
    // The number of Han characters of each clause.
    static QList<int> sizes(const QList<Clause> &clauses);
};
