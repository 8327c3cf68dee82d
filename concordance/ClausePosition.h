#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "text/Clause.h"

// Where in a clause (text/PoemText) an occurrence of a word stands: anywhere, at the
// clause's start (the word's first character the clause's first Han character), at its
// end (the word's last character the clause's last), or starting at its nth character.
class ClausePosition
{
    Q_DECLARE_TR_FUNCTIONS(ClausePosition)

public:
    enum Kind { Anywhere, First, Last, Nth };
    static constexpr int maxNth = 7;

    ClausePosition() = default;
    static ClausePosition first() { return ClausePosition(First, 0); }
    static ClausePosition last() { return ClausePosition(Last, 0); }
    static ClausePosition nth(int n) { return ClausePosition(Nth, n); }
    // Every choice, in the order the selector offers them: anywhere, first, last, 1 to 7.
    static QList<ClausePosition> all();

    Kind kind() const { return which; }
    int n() const { return place; }
    bool isAnywhere() const { return which == Anywhere; }
    // As the selector shows it.
    QString label() const;

    // Whether an occurrence of `length` units at `start` of a text stands here, among the
    // text's clauses (PoemText::hanClauses of the same text).
    bool holds(const QList<::Clause> &clauses, int start, int length) const;

    bool operator==(const ClausePosition &o) const { return which == o.which && place == o.place; }
    bool operator!=(const ClausePosition &o) const { return !(*this == o); }

private:
    ClausePosition(Kind kind, int n) : which(kind), place(n) { }

    Kind which = Anywhere;
    int place = 0;
};
