/*
 * Wires a list view to the keeper: actions and activation turn the current row into a draft id and
 * pass it on, and the rows change when the model hears back from the keeper. The current index is
 * the one record of which draft is chosen, so the commands read it and the enabled state of the
 * actions follows it. A deletion keeps a copy of the draft inside the undo callback, which hands
 * it back to the keeper.
 */
#include "draftsui/DraftList.h"

#include "drafts/Draft.h"
#include "drafts/DraftKeeper.h"
#include "drafts/DraftModel.h"
#include "draftsui/DraftDelegate.h"
#include "statusbar/UndoOffer.h"

#include <QAction>
#include <QStatusBar>

DraftList::DraftList(DraftKeeper *draftKeeper, QStatusBar *statusBar, QWidget *parent)
    : QListView(parent), keeper(draftKeeper), bar(statusBar)
{
    setObjectName(QStringLiteral("deskDrafts"));
    model = new DraftModel(keeper, this);
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new DraftDelegate(this));
    // Every row is two lines of one font.
    setUniformItemSizes(true);
    undoOffer = new UndoOffer(bar, this, QStringLiteral("undoDraftDelete"));

    newDraft = new QAction(tr("新草稿"), this);
    newDraft->setObjectName(QStringLiteral("newDraft"));
    newDraft->setStatusTip(tr("开始一份新的草稿"));
    openDraft = new QAction(tr("打开草稿"), this);
    openDraft->setObjectName(QStringLiteral("openDraft"));
    openDraft->setStatusTip(tr("打开所选的草稿"));
    deleteDraft = new QAction(tr("删除草稿"), this);
    deleteDraft->setObjectName(QStringLiteral("deleteDraft"));
    deleteDraft->setStatusTip(tr("删除所选的草稿，可以撤销"));
    // Delete within the list only: in the desk's text it deletes a character.
    deleteDraft->setShortcut(QKeySequence::Delete);
    deleteDraft->setShortcutContext(Qt::WidgetShortcut);
    for (QAction *a : {openDraft, deleteDraft, newDraft})
        addAction(a);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(newDraft, &QAction::triggered, keeper, &DraftKeeper::startNew);
    connect(openDraft, &QAction::triggered, this, &DraftList::openChosen);
    connect(deleteDraft, &QAction::triggered, this, &DraftList::deleteChosen);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        // openChosen reads the current index, so the activated row has to become current first.
        setCurrentIndex(index);
        openChosen();
    });
    connect(keeper, &DraftKeeper::opened, this, &DraftList::mark);
    connect(keeper, &DraftKeeper::failed, this, &DraftList::say);
    // This has to come after setModel, which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DraftList::updateActions);
    // A reset clears the current index without emitting currentChanged, so the actions are updated
    // from here as well.
    connect(model, &QAbstractItemModel::modelReset, this, &DraftList::updateActions);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DraftList::updateActions);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        // The open draft stays the chosen one when saving moves it to the top.
        mark(keeper->current());
    });
    updateActions();
}

qint64 DraftList::chosen() const
{
    return currentIndex().isValid() ? model->idAt(currentIndex().row()) : 0;
}

void DraftList::openChosen()
{
    if (const qint64 id = chosen())
        keeper->open(id);
}

void DraftList::deleteChosen()
{
    // The id is read before the removal, because the model may drop the row and the view then
    // moves its current index to another draft.
    const qint64 id = chosen();
    if (!id)
        return;
    const std::optional<Draft> gone = keeper->remove(id);
    // Without a removed draft there is nothing to put back, so no undo is offered and deleted is
    // not emitted.
    if (!gone)
        return;
    const QString title =
        gone->title.trimmed().isEmpty() ? DraftModel::untitled() : gone->title.trimmed();
    const QString text = tr("已删除草稿《%1》").arg(title);
    // The callback runs after this function has returned, so it captures a draft of its own by
    // value.
    const Draft kept = *gone;
    undoOffer->offer(text, [this, kept] { keeper->undelete(kept); });
    emit deleted(text);
}

void DraftList::undoDelete()
{
    undoOffer->take();
}

void DraftList::mark(const Draft &draft)
{
    const int row = draft.id ? model->rowOf(draft.id) : -1;
    if (row < 0) {
        // Clearing the selection leaves the current index in place, and chosen() reads that index,
        // so both are reset. A draft with id 0 or one not in the list ends here.
        clearSelection();
        setCurrentIndex(QModelIndex());
    } else {
        setCurrentIndex(model->index(row));
    }
    updateActions();
}

void DraftList::say(const QString &text)
{
    if (bar)
        bar->showMessage(text, UndoOffer::offerTime);
    emit message(text);
}

void DraftList::updateActions()
{
    // Only opening and deleting need a current row; a new draft can be started at any time.
    const bool any = currentIndex().isValid();
    openDraft->setEnabled(any);
    deleteDraft->setEnabled(any);
}
