/*
 * Appends an entry's note to its text just before it is drawn, leaving the model's data as it is.
 */
#include "browser/EntryDelegate.h"

#include "text/ScriptListModel.h"

EntryDelegate::EntryDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

QString EntryDelegate::shownText(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString()
        + index.data(ScriptListModel::NoteRole).toString();
}

void EntryDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call sets option->text from the model, so the note has to be added after it.
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(index);
}
