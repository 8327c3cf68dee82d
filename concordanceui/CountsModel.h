#pragma once

#include "concordance/ConcordanceCounts.h"

#include <QAbstractTableModel>

class DisplayScript;

// The counts of a concordance as a table: name, poems, occurrences, occurrences per
// 10,000 Han characters. The figures' cells carry their share of the largest figure of
// their kind (ShareRole) for the bars drawn beside them, and sort by number (Qt::UserRole);
// the headers' tips say what each figure counts.
class CountsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Poems, Occurrences, PerTenThousand, ColumnCount };
    // A double from 0 to 1: the bar's length.
    static constexpr int ShareRole = Qt::UserRole + 1;
    // The row's poets (QList<int>, PoetRanges indexes): what a click narrows the rows to.
    static constexpr int PoetsRole = Qt::UserRole + 2;
    // Whether the row found nothing (no poem): such rows sort last (CountsSortModel).
    static constexpr int EmptyRole = Qt::UserRole + 3;

    explicit CountsModel(const DisplayScript *script, QObject *parent = nullptr);

    void setCounts(const QList<ConcordanceCounts::Row> &counts);
    const QList<ConcordanceCounts::Row> &counts() const { return rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const DisplayScript *script;
    QList<ConcordanceCounts::Row> rows;
};
