#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "text/Clause.h"

// What a poem's text is made of, one meaning for the importer, search, the page, the form
// check and the concordance alike.
//
// - A line is one stored line of the text: the text split at '\n'.
// - A note is a bracketed passage that the editors put into the text: （…）, (…), […]
//   and 〖…〗, nested or not, and a 「…」 that names another edition's reading (「京本作…」,
//   「一作…」).
// - A clause is a run of text between two punctuation marks (Unicode category P) within
//   one line, the notes taken out. It is counted in Han characters (Script=Han) only.
class PoemText
{
public:
    static QStringList lines(const QString &text);

    static bool isPunctuation(char32_t c);
    // Unicode Script=Han: the unified ideographs, their extensions and compatibility forms.
    static bool isHan(char32_t c);
    static int hanCount(QStringView text);
    // The Han characters of a text, in order, nothing else: what a repeated sentence of a
    // biography and a poem carried twice (重出) are compared by.
    static QString hanOf(QStringView text);
    // Opening punctuation (「《“（ and the like) belongs to what follows it.
    static bool opens(char32_t c);

    // Where the notes stand in a line: start and length, outermost only, in order.
    struct Span
    {
        int start = 0;
        int length = 0;
        int end() const { return start + length; }
        bool operator==(const Span &o) const { return start == o.start && length == o.length; }
    };
    static QList<Span> notes(QStringView line);
    static QString withoutNotes(QStringView line);

    // One clause of a line: where it runs in the line as stored (from its first character
    // to its last, notes inside it included) and its text with the notes taken out.
    struct Clause
    {
        Span span;
        QString text;
        int hanCount() const { return PoemText::hanCount(text); }
    };
    static QList<Clause> clauses(QStringView line);
    // The clauses of every line of a text, in order.
    static QList<Clause> allClauses(const QString &text);
    // Their texts, white space trimmed, those without any text left out.
    static QStringList clauseTexts(const QString &text);
    // Each clause's Han characters with their places in the text (text/Clause.h), those
    // without any left out: what the tone marks and the form check read.
    static QList<::Clause> hanClauses(const QString &text);
    static QList<int> sizes(const QList<::Clause> &clauses);
    // The Han characters of a text's first clause (of its first line that has one); empty
    // when it has none: what tells apart the poems of one title.
    static QString firstClause(const QString &text);
    // Whether a text may hold a note at all: most lines have no bracket.
    static bool mayHoldNotes(QStringView text);

    // Where a line may be broken when it does not fit: the positions (0 < p < length)
    // before which a new row may start. Only after punctuation, never inside a clause
    // (nor inside a note within a clause), never before a note that follows its text, and
    // never between an opening mark and what it opens.
    static QList<int> breaks(QStringView line);
};
