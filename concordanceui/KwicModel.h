#pragma once

#include "concordance/KwicRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

class Concordance;
class DisplayScript;

// The rows in context of a concordance as a table: before, the word, after, poet,
// dynasty, title; each row's poem id as Qt::UserRole. The rows are read a page at a time
// as the view asks for them, so that 人's 400,000 and more cost a page's memory.
class KwicModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Before, Word, After, Poet, Dynasty, Title, ColumnCount };
    static constexpr int pageSize = 100;

    KwicModel(Concordance *concordance, const DisplayScript *script, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The row as stored (for copying and files).
    KwicRow row(int row) const;
    // The concordance's rows changed (a new search, position, order or narrowing).
    void reload();

private:
    Concordance *concordance;
    const DisplayScript *script;
    mutable QHash<int, QList<KwicRow>> pages;
};
