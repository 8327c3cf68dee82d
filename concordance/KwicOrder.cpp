/*
 * Names the sort orders and sorts rows by a text key. sorted() reorders row numbers, not the rows
 * themselves, and leaves every comparison to compare().
 */
#include "concordance/KwicOrder.h"

#include <algorithm>

QString KwicOrder::label(Order order)
{
    switch (order) {
    case Running:
        return tr("按诗序");
    case After:
        return tr("按后文");
    case Before:
        return tr("按前文（倒读）");
    case Poet:
        return tr("按诗人");
    case Dynasty:
        return tr("按朝代");
    }
    return QString();
}

// The first differing unit decides. U+20000 begins with the unit D840, which is below FF01 as a
// number, yet its code point is the higher one, so a surrogate ranks above any other unit. Between
// two surrogates the plain unit order already agrees with code point order.
int KwicOrder::compare(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a.at(i), y = b.at(i);
        if (x == y)
            continue;
        // A surrogate stands for a code point above every unit that is not one.
        const bool xs = x.isSurrogate(), ys = y.isSurrogate();
        if (xs != ys)
            return xs ? 1 : -1;
        return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QList<int> KwicOrder::sorted(const QList<int> &rows, const QList<QString> &keys)
{
    QList<int> result = rows;
    // Each row number is used as an index into keys and must be below keys.size(). Equal keys keep
    // the order in which rows was passed.
    std::stable_sort(result.begin(), result.end(),
                     [&](int a, int b) { return compare(keys.at(a), keys.at(b)) < 0; });
    return result;
}
