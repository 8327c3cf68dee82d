/*
 * Fills a menu with the lists the reader's core gives and emits the name and poem ids of the one
 * chosen. It is filled at construction and again on each aboutToShow, and holds a disabled entry
 * when there is no list.
 */
#include "mainwindow/SelectionMenu.h"

#include "reader/ReaderCore.h"

#include <QAction>
#include <QMenu>

SelectionMenu::SelectionMenu(QMenu *selectionMenu, ReaderCore *reader, QObject *parent)
    : QObject(parent), menu(selectionMenu), core(reader)
{
    menu->setObjectName(QStringLiteral("selectionMenu"));
    connect(menu, &QMenu::aboutToShow, this, &SelectionMenu::fill);
    fill();
}

void SelectionMenu::fill()
{
    const QList<CatalogueSelections::Selection> lists =
        core ? core->selections() : QList<CatalogueSelections::Selection>();
    // An unanswered read keeps the entries there are.
    if (core && lists.isEmpty() && !menu->isEmpty() && menu->actions().first()->isEnabled())
        return;
    // With no lists, this is reached when there is no core, the menu is still empty, or it holds
    // just the disabled 没有选本.
    menu->clear();
    bool grades = false;
    for (const CatalogueSelections::Selection &s : lists) {
        // Once set, grades stays true, so at most one separator is added and every later list is
        // described as 年级; this relies on the grades coming last.
        if (s.kind == CatalogueSelections::Selection::Grade && !grades) {
            grades = true;
            if (!menu->isEmpty())
                menu->addSeparator();
        }
        QAction *entry = menu->addAction(s.name);
        entry->setStatusTip(tr("在搜索结果中按%1自己的次序列出其中 %2 首")
                                .arg(grades ? tr("年级") : tr("选本"))
                                .arg(s.ids.size()));
        // Copied for the lambda, because s refers into a list that ends with this call.
        const QString name = s.name;
        const QList<int> ids = s.ids;
        connect(entry, &QAction::triggered, this, [this, name, ids] { emit chosen(name, ids); });
    }
    if (menu->isEmpty())
        menu->addAction(tr("没有选本"))->setEnabled(false);
}
