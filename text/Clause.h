#pragma once

#include <QString>
#include <QStringList>

// A clause (句): a run of text between two punctuation marks (Unicode category P) within
// one line, once the bracketed notes are taken out: （…）, (…), […] and the 「京本作…」
// notes of the 全唐诗 and 全宋诗 texts.
class Clause
{
public:
    // A line without its bracketed notes.
    static QString withoutNotes(const QString &line);
    // The clauses of one line, in order, white space trimmed, empty ones left out.
    static QStringList of(const QString &line);
    // The first clause of a text: of its first line that has one; empty when none does.
    static QString first(const QString &text);
};
