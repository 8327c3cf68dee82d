#pragma once

#include "text/Clause.h"

#include <QList>
#include <QString>
#include <QStringList>

// The lines (行) and clauses (句) of a poem's text. A line is one stored line of the text.
// A clause is a run of text between two punctuation marks (Unicode category P) within one
// line, after the bracketed notes are taken out: （…）, (…), […], and 「…作…」 notes such as
// 「京本作…」. A clause's characters are its Han characters (Script=Han, the unified
// ideographs and their extensions); a clause without any is not one.
class Clauses
{
public:
    static QStringList lines(const QString &text);
    static QList<Clause> of(const QString &text);
    static bool isHan(char32_t c);
    // The number of Han characters of each clause.
    static QList<int> sizes(const QList<Clause> &clauses);
};
