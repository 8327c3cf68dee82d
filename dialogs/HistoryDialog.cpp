/*
 * Fills a three-column list from the rows it is given, in their order, and turns the opening of an
 * entry into a poem id. The list's own activation and the 打开 button both go through open(), which
 * stores the id and accepts the dialog. Closing it any other way leaves the id at -1.
 */
#include "dialogs/HistoryDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

HistoryDialog::HistoryDialog(const QList<Row> &rows, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("History"));
    setWindowTitle(tr("阅读记录"));
    view = new QTreeWidget(this);
    view->setObjectName(QStringLiteral("historyList"));
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setHeaderLabels({tr("时间"), tr("标题"), tr("诗人")});
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const Row &row : rows) {
        auto *item = new QTreeWidgetItem(
            {row.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             // A poem that has left the catalogue keeps its entry, without a name.
             row.title.isEmpty() ? tr("（已不在诗库中）") : row.title, row.poet});
        // The id travels with the item under a role that is not drawn. open() reads it back from
        // the same column and role, so the two must change together.
        item->setData(0, Qt::UserRole, row.id);
        items << item;
    }
    view->addTopLevelItems(items);
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // A header stretches its last section by default, which would widen the poet's column at the
    // cost of the title's.
    view->header()->setStretchLastSection(false);
    if (!items.isEmpty())
        view->setCurrentItem(items.first());
    connect(view, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { open(view->indexOfTopLevelItem(item)); });

    auto *count =
        new QLabel(rows.isEmpty() ? tr("还没有阅读记录。")
                                  : tr("共 %L1 条，最近的在前。按 Enter 打开。").arg(rows.size()),
                   this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *openButton = buttons->addButton(tr("打开"), QDialogButtonBox::AcceptRole);
    openButton->setEnabled(!rows.isEmpty());
    // Enter goes to the list's own activation, not to a default button.
    openButton->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    // With nothing current the index is -1, for which open() finds no item and does nothing.
    connect(openButton, &QPushButton::clicked, this,
            [this] { open(view->indexOfTopLevelItem(view->currentItem())); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(count);
    layout->addWidget(view);
    layout->addWidget(buttons);
    resize(640, 480);
    view->setFocus();
}

void HistoryDialog::open(int row)
{
    QTreeWidgetItem *item = view->topLevelItem(row);
    if (!item)
        return;
    // Set before accept(), whose signals may already lead a listener to chosenId().
    chosen = item->data(0, Qt::UserRole).toInt();
    accept();
}
