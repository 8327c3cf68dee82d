#pragma once

#include "browser/BookmarkList.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// Modal list of the bookmarks with a check box each; reports the ticked ones.
class BMDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BMDialog(QWidget *parent = nullptr, const char *name = nullptr);
    ~BMDialog() override;

    void setBookmarks(BookmarkList list);
    BookmarkList checkedBookmarks() const;

protected slots:
    void accept() override;

private:
    QTableWidget *bookmarkTable = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *cancelButton = nullptr;
    BookmarkList bookmarks;
    BookmarkList checkedList;
    QList<QTableWidgetItem *> checkItems;
};
