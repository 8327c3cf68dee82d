#pragma once

#include "concordance/ConcordanceCounts.h"
#include "concordance/KwicRow.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QStringList>

// The rows or the counts of a concordance as CSV (RFC 4180): UTF-8, a header row, a field
// quoted where it holds a comma, a quote or a line break, lines ended by CR LF.
class ConcordanceCsv
{
    Q_DECLARE_TR_FUNCTIONS(ConcordanceCsv)

public:
    static QByteArray rows(const QList<KwicRow> &rows);
    static QByteArray counts(const QList<ConcordanceCounts::Row> &counts);
    // One record's line.
    static QString line(const QStringList &fields);
    // What a counts row is called: a dynasty's or poet's name, or the rest.
    static QString nameOf(const ConcordanceCounts::Row &row);
};
