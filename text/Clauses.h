#pragma once

#include <QString>
#include <QStringList>

// The clauses (句) of a poem's text: the runs between two punctuation marks (Unicode
// category P) within one line, once the bracketed notes are taken out: （…）, (…), […] and
// the editors' 「…作…」 notes of the Tang and Song corpora. A clause's length counts its
// Han characters only.
class Clauses
{
public:
    // The clauses of a text, line by line, each as it stands, without the empty ones.
    static QStringList of(const QString &text);
    // Whether a text has an opening bracket at all, which every note begins with.
    static bool mayHoldNotes(const QString &text);
    // A line without its bracketed notes.
    static QString withoutNotes(const QString &line);
    // The Han characters of a clause (Script=Han), surrogate pairs counted once.
    static int hanCount(const QString &clause);
    static bool isHan(char32_t c);
};
