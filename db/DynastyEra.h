#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Where a dynasty stands in the order of history, by its name: the dynasty list runs in
// this order (先秦 … 元, 明, 清), whatever codes the import gave the dynasties. The codes
// keep the order in which the dynasties came into the catalogue (明 of a collection
// comes after 清 of the package).
//
// The table is written by hand after the periods of 《中国历史年代简表》(文物出版社,
// 1973), in both scripts; a name it does not hold ranks last.
class DynastyEra
{
public:
    static constexpr int unknown = 1000;

    static int rank(const QString &dynasty);
    // An SQL expression that ranks the text column `column` as rank() does, with its
    // bound values appended to `values`.
    static QString sqlRank(const QString &column, QVariantList &values);
};
