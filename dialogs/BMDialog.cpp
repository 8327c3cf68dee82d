/*
 * Fills a one-column table with a check box per bookmark and, when accepted, gathers the ticked
 * ones for the caller to read afterwards. setBookmarks keeps the bookmarks and their table items
 * in two lists of the same order, and accept pairs them by index. Texts are converted only while
 * the table is filled, so a script set later changes nothing already shown.
 */
#include "dialogs/BMDialog.h"

#include "text/DisplayScript.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

BMDialog::BMDialog(QWidget *parent, const char *name) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setModal(true);
    setWindowTitle(tr("Lumo Qt版"));
    setSizeGripEnabled(true);

    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(10, 10, 10, 10);

    bookmarkTable = new QTableWidget(0, 1, this);
    bookmarkTable->setSelectionMode(QAbstractItemView::NoSelection);
    bookmarkTable->verticalHeader()->hide();
    bookmarkTable->horizontalHeader()->hide();
    bookmarkTable->setColumnWidth(0, 300);
    // The dialog opens wide enough for the whole column (and as tall as its rows, up to
    // two thirds of the screen); the column then follows the dialog's width.
    bookmarkTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    bookmarkTable->horizontalHeader()->setStretchLastSection(true);
    vLayout->addWidget(bookmarkTable, 0);

    auto *hLayout = new QHBoxLayout();
    hLayout->setSpacing(3);
    vLayout->addLayout(hLayout);

    deleteButton = new QPushButton(tr("删除(&D)"), this);
    cancelButton = new QPushButton(tr("取消(&C)"), this);

    hLayout->addSpacing(35);
    hLayout->addWidget(deleteButton, 10);
    hLayout->addSpacing(30);
    hLayout->addWidget(cancelButton, 10);
    hLayout->addSpacing(35);

    connect(deleteButton, &QPushButton::clicked, this, &BMDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &BMDialog::reject);
}

BMDialog::~BMDialog() = default;

void BMDialog::setDisplayScript(const DisplayScript *script)
{
    // Only the pointer is kept: the script must still exist when setBookmarks runs.
    display = script;
}

void BMDialog::setBookmarks(BookmarkList list)
{
    bookmarks.clear();
    checkItems.clear();
    // Removing the rows deletes their items, which the table owns, so the pointers in checkItems
    // have to go too.
    bookmarkTable->setRowCount(0);

    QStringList texts;
    for (const Bookmark &bm : list)
        texts << bm.text;
    // Converted in one call; texts.at(row) below needs one result per bookmark, in the same order.
    if (display)
        texts = display->show(texts);

    int row = 0;
    for (const Bookmark &bm : list) {
        bookmarks.append(bm);
        bookmarkTable->insertRow(row);
        auto *item = new QTableWidgetItem(texts.at(row));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        checkItems.append(item);
        bookmarkTable->setItem(row, 0, item);
        ++row;
    }
}

BookmarkList BMDialog::checkedBookmarks() const
{
    return checkedList;
}

void BMDialog::accept()
{
    // Filled only here: a cancelled dialog that was never accepted reports an empty list. With
    // rows 0 and 2 of three ticked, bookmarks 0 and 2 are reported.
    checkedList.clear();
    for (int i = 0; i < checkItems.size() && i < bookmarks.size(); ++i) {
        if (checkItems.at(i)->checkState() == Qt::Checked)
            checkedList.append(bookmarks.at(i));
    }
    QDialog::accept();
}
