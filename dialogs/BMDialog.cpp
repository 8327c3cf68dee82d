#include "BMDialog.h"

BMDialog::BMDialog(QWidget *parent, const char *name) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
}

BMDialog::~BMDialog() = default;

void BMDialog::setBookmarks(BookmarkList list)
{
    bookmarks = list;
}

BookmarkList BMDialog::checkedBookmarks() const
{
    return checkedList;
}

void BMDialog::accept()
{
    QDialog::accept();
}
