#pragma once

#include <QStyledItemDelegate>

// Draws a list entry with its note after it (ScriptListModel::NoteRole): a dynasty with
// its poets and poems, a title that a poet's list holds more than once with its first
// clause. Only drawn: the entry's text, and so the box's currentText(), stay the name.
class EntryDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit EntryDelegate(QObject *parent = nullptr);

    // What is drawn for an entry: its text, then its note.
    static QString shownText(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
