#pragma once

#include "db/DraftStore.h"

#include <QAbstractListModel>
#include <QList>

class DraftKeeper;
struct Draft;

// The desk's list of drafts, the last changed first, each with its title and first clause,
// over a keeper: read once, then kept up to date by what the keeper saves and deletes,
// without asking the server again. A list the server did not give is asked for again with
// the next draft the keeper stores.
class DraftModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, FirstClauseRole, ChangedRole };

    explicit DraftModel(DraftKeeper *keeper, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Reads the list again; false when the server did not answer (the rows stay).
    bool refresh();
    qint64 idAt(int row) const;
    // -1 when the draft is not listed.
    int rowOf(qint64 id) const;
    // The title shown for a draft without one.
    static QString untitled();

private:
    void put(const Draft &draft);
    void drop(qint64 id);

    DraftKeeper *keeper;
    QList<DraftStore::Listed> rows;
    bool stale = true;
};
