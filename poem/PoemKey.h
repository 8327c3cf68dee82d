#pragma once

#include <QString>
#include <QVariantList>

class QSqlQuery;

// The three codes that name one poem in every table.
struct PoemKey
{
    QString dynastyNo;
    QString poetNo;
    QString poemNo;

    bool operator==(const PoemKey &o) const
    {
        return dynastyNo == o.dynastyNo && poetNo == o.poetNo && poemNo == o.poemNo;
    }
    bool operator!=(const PoemKey &o) const { return !(*this == o); }

    // The values bound for "dynastyno = ? AND poetno = ? AND poemno = ?".
    QVariantList values() const { return {dynastyNo, poetNo, poemNo}; }
    // The key in columns first, first + 1 and first + 2 of the current row.
    static PoemKey fromRow(const QSqlQuery &row, int first);
};
