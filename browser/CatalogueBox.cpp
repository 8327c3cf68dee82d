#include "browser/CatalogueBox.h"

#include "browser/FilterPopup.h"
#include "browser/ListFilter.h"
#include "reader/CatalogueList.h"
#include "text/ScriptListModel.h"

#include "browser/PopupPlacement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QStyledItemDelegate>

CatalogueBox::CatalogueBox(QComboBox *box, CatalogueList *list, const DisplayScript *script)
    : QObject(box), combo(box), list(list), names(new ScriptListModel(script, box))
{
    // A string model filled in one step: the Song dynasty lists about 9,800 poets and
    // 陸游 about 9,400 poems.
    combo->setModel(names);
    // The list's width comes from the layout. Sized to its contents, a combo box measures
    // every entry when first shown: about a quarter of a second for 陸游's titles, and in
    // another script each of them converted first.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    names->setTexts(list->names());
    combo->setCurrentIndex(list->currentPosition());
    // An entry wider than the popup ends in "…" instead of running out of sight: the
    // menu-like default delegate only clips.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->view()->setTextElideMode(Qt::ElideRight);
    combo->view()->window()->installEventFilter(this);

    connect(list, &CatalogueList::filled, this, [this](const QStringList &stored) {
        // A model reset: the box's current entry becomes its first, as the list's does.
        names->setTexts(stored);
    });
    connect(list, &CatalogueList::currentChanged, combo, &QComboBox::setCurrentIndex);
}

void CatalogueBox::filterAsTyped()
{
    if (popup)
        return;
    popup = new FilterPopup(combo);
    // Matched on the names as stored, which normalize alike in every display script and
    // are read without converting the whole list for display.
    popup->filter()->setFilterRole(ScriptListModel::StoredTextRole);
}

bool CatalogueBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box sizes its popup to the widest entry before it shows it, up to the screen.
    if (event->type() == QEvent::Show) {
        auto *container = static_cast<QWidget *>(watched);
        const QWidget *window = combo->window();
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect placed = PopupPlacement::within(container->geometry(), area);
        if (placed != container->geometry())
            container->setGeometry(placed);
    }
    return QObject::eventFilter(watched, event);
}
