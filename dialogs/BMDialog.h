#pragma once

#include "reader/BookmarkList.h"

#include <QDialog>
#include <QList>

class DisplayScript;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// Modal list of the bookmarks with a check box each; reports the ticked ones. The texts are
// shown in the display script, when one is given; the bookmarks reported are as given.
class BMDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BMDialog(QWidget *parent = nullptr, const char *name = nullptr);
    ~BMDialog() override;

    // Before setBookmarks.
    void setDisplayScript(const DisplayScript *script);
    void setBookmarks(BookmarkList list);
    BookmarkList checkedBookmarks() const;

protected slots:
    void accept() override;

private:
    QTableWidget *bookmarkTable = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *cancelButton = nullptr;
    const DisplayScript *display = nullptr;
    BookmarkList bookmarks;
    BookmarkList checkedList;
    QList<QTableWidgetItem *> checkItems;
};
