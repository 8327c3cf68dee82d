#include "concordance/ClausePosition.h"

#include <algorithm>

QList<ClausePosition> ClausePosition::all()
{
    QList<ClausePosition> result{ClausePosition(), first(), last()};
    for (int n = 1; n <= maxNth; ++n)
        result << nth(n);
    return result;
}

QString ClausePosition::label() const
{
    switch (which) {
    case Anywhere:
        return tr("任意位置");
    case First:
        return tr("句首");
    case Last:
        return tr("句末");
    case Nth:
        return tr("句中第%1字").arg(place);
    }
    return QString();
}

bool ClausePosition::holds(const QList<::Clause> &clauses, int start, int length) const
{
    if (which == Anywhere)
        return true;
    // The clause that holds the occurrence's first character, as one of its Han characters.
    for (const ::Clause &c : clauses) {
        if (c.offsets.isEmpty() || c.offsets.first() > start || c.offsets.last() < start)
            continue;
        const qsizetype at = c.offsets.indexOf(start);
        if (at < 0)
            return false;
        switch (which) {
        case First:
            return at == 0;
        case Nth:
            return at == place - 1;
        case Last: {
            // The occurrence's last character: a pair of units outside the BMP counts as one.
            const int end = start + length;
            const int lastStart = c.offsets.last();
            const int lastUnits = c.characters.last() > 0xFFFF ? 2 : 1;
            return lastStart + lastUnits == end;
        }
        case Anywhere:
            break;
        }
        return false;
    }
    return false;
}
