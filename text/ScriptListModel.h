#pragma once

#include "text/DisplayScript.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>

// A list of stored texts, shown in the display script: the entries of a combo box.
// Positions are those of the stored list in every script, and StoredTextRole gives the
// stored text. A row is converted when it is first shown in a script, together with a few
// rows after it in one call of OpenCC (many rows when a view walks through the list, as
// an open list or a size hint does), and kept until the texts are replaced: the Song
// dynasty lists 9,816 poets and 陸游 9,416 titles, and converting a whole list costs more
// than filling it, while a closed combo box shows one entry.
class ScriptListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        StoredTextRole = Qt::UserRole + 1,
        // What an entry shows after its text (a delegate draws it; the text stays): as
        // shown, and as stored, which a filter matches.
        NoteRole,
        StoredNoteRole,
        // A number a filter ranks the entries by, most first (an int; none: no rank).
        WeightRole,
        // The stored text and the stored note normalized as a filter compares them, where
        // the source knows them (none: the filter normalizes them itself).
        NormalizedTextRole,
        NormalizedNoteRole,
    };

    explicit ScriptListModel(const DisplayScript *script, QObject *parent = nullptr);

    // Replaces the texts (a model reset: a view's current entry becomes its first).
    void setTexts(const QStringList &stored);
    QStringList texts() const { return stored; }
    // Where the notes and weights come from: the value of one of the three roles at a row,
    // asked for only when a view or a filter wants it.
    void setExtras(const std::function<QVariant(int row, int role)> &source) { extras = source; }
    // The stored text at a row; empty outside the list.
    QString text(int row) const { return stored.value(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Rows converted together when one of them is first shown: after a row asked for
    // alone, and while rows are asked for one after the other.
    static constexpr int smallBlock = 16;
    static constexpr int block = 256;

private:
    QString shown(int row) const;
    void scriptChanged();

    // A view may outlive the script by a moment as a window is taken down: then the
    // stored texts are shown.
    QPointer<const DisplayScript> script;
    std::function<QVariant(int, int)> extras;
    QStringList stored;
    // Per script, the converted texts and which rows hold one; Stored needs none.
    mutable std::array<QStringList, 3> converted;
    mutable std::array<QList<bool>, 3> done;
    // The row asked for last; none yet after a fill (its first row is not a walk).
    mutable int lastRow = -2;
};
