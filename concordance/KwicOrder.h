#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

// The orders of the rows in context: by running number (the default; within a poem by
// place), by the text after the word, by the text before it read backwards, by poet, by
// dynasty. Each sort is stable: rows that compare equal keep their running order.
class KwicOrder
{
    Q_DECLARE_TR_FUNCTIONS(KwicOrder)

public:
    enum Order { Running, After, Before, Poet, Dynasty };
    static QList<Order> all() { return {Running, After, Before, Poet, Dynasty}; }
    static QString label(Order order);
    // Whether the order compares the text around the word (it needs the texts).
    static bool byText(Order order) { return order == After || order == Before; }

    // Compares by code point (UTF-16 order differs past U+FFFF).
    static int compare(const QString &a, const QString &b);
    // The positions 0..keys.size()-1 in the order of their keys, stable.
    static QList<int> sorted(const QList<int> &rows, const QList<QString> &keys);
};
