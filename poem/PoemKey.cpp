/*
 * Reads a poem's key from three adjacent columns: dynasty, poet, poem, in that order.
 */
#include "poem/PoemKey.h"

#include <QSqlQuery>
#include <QVariant>

PoemKey PoemKey::fromRow(const QSqlQuery &row, int first)
{
    return {row.value(first).toString(), row.value(first + 1).toString(),
            row.value(first + 2).toString()};
}
