#include "browser/CatalogueBox.h"

#include "browser/EntryDelegate.h"
#include "browser/FilterPopup.h"
#include "browser/ListFilter.h"
#include "browser/PopupPlacement.h"
#include "reader/CatalogueList.h"
#include "text/DisplayScript.h"
#include "text/ScriptListModel.h"
#include "text/SearchText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QLocale>

CatalogueBox::CatalogueBox(QComboBox *box, CatalogueList *entries,
                           const DisplayScript *displayScript)
    : QObject(box), combo(box), list(entries), script(displayScript),
      names(new ScriptListModel(displayScript, box))
{
    // A string model filled in one step: the Song dynasty lists about 9,800 poets and
    // 陸游 about 9,400 poems.
    combo->setModel(names);
    // The list's width comes from the layout. Sized to its contents, a combo box measures
    // every entry when first shown: about a quarter of a second for 陸游's titles, and in
    // another script each of them converted first.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    names->setExtras([this](int row, int role) { return extra(row, role); });
    names->setTexts(entries->names());
    combo->setCurrentIndex(entries->currentPosition());
    // An entry wider than the popup ends in "…" instead of running out of sight (the box's
    // delegate is a QStyledItemDelegate, which elides; the menu-like default only clips).
    combo->view()->setTextElideMode(Qt::ElideRight);
    combo->view()->window()->installEventFilter(this);

    connect(entries, &CatalogueList::filled, this, [this](const QStringList &stored) {
        // A model reset: the box's current entry becomes its first, as the list's does.
        names->setTexts(stored);
    });
    connect(entries, &CatalogueList::currentChanged, combo, &QComboBox::setCurrentIndex);
}

void CatalogueBox::filterAsTyped()
{
    if (popup)
        return;
    // Names compared unconverted would miss what they hold in the other script: the list
    // stays as it is, and says why it does not narrow.
    if (!SearchText::isAvailable()) {
        combo->setToolTip(tr("输入筛选不可用：OpenCC 的转换数据无法载入（%1）")
                              .arg(SearchText::unavailableReason()));
        return;
    }
    popup = new FilterPopup(combo);
    popup->view()->setItemDelegate(new EntryDelegate(popup->view()));
    // Matched on the names as stored, which normalize alike in every display script and
    // are read without converting the whole list for display.
    popup->filter()->setFilterRole(ScriptListModel::StoredTextRole);
    popup->filter()->setNoteRole(ScriptListModel::StoredNoteRole);
    // The import's normalized forms, where it packed them: no conversion on the first key.
    popup->filter()->setNormalizedRoles(ScriptListModel::NormalizedTextRole,
                                        ScriptListModel::NormalizedNoteRole);
    if (extras == Extras::Ranks)
        popup->filter()->setRankRole(ScriptListModel::WeightRole);
}

void CatalogueBox::showSizes()
{
    extras = Extras::Sizes;
}

void CatalogueBox::rankBySize()
{
    extras = Extras::Ranks;
    if (popup)
        popup->filter()->setRankRole(ScriptListModel::WeightRole);
}

void CatalogueBox::showOpenings()
{
    extras = Extras::Openings;
}

void CatalogueBox::markNoted(const std::function<bool(int position)> &isNoted)
{
    noted = isNoted;
}

QVariant CatalogueBox::extra(int row, int role) const
{
    if (role == ScriptListModel::NormalizedTextRole
        || role == ScriptListModel::NormalizedNoteRole) {
        if (extras != Extras::Ranks && extras != Extras::Openings)
            return QVariant();
        const CatalogueList::Extra e = list->extra(row);
        if (!e.normalizedKnown)
            return QVariant();
        return role == ScriptListModel::NormalizedTextRole ? e.normalized : e.normalizedOpening;
    }
    switch (extras) {
    case Extras::None:
        return QVariant();
    case Extras::Sizes: {
        if (role != ScriptListModel::NoteRole)
            return QVariant();
        const CatalogueList::Extra e = list->extra(row);
        if (e.poems < 0)
            return QString();
        const QLocale locale;
        return tr("（%1人，%2首）").arg(locale.toString(e.poets), locale.toString(e.poems));
    }
    case Extras::Ranks:
        return role == ScriptListModel::WeightRole ? QVariant(list->extra(row).poems) : QVariant();
    case Extras::Openings: {
        if (role == ScriptListModel::WeightRole)
            return QVariant();
        const QString opening = list->extra(row).opening;
        if (role == ScriptListModel::StoredNoteRole)
            return opening.isEmpty() ? QString() : opening;
        // Drawn only: the typed filter matches the opening, never the mark.
        const QString mark = noted && noted(row) ? tr(" 「批」") : QString();
        if (opening.isEmpty())
            return mark;
        return tr("（%1）").arg(script ? script->show(opening) : opening) + mark;
    }
    }
    return QVariant();
}

bool CatalogueBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box sizes its popup to the widest entry before it shows it, up to the screen.
    if (event->type() == QEvent::Show) {
        auto *container = static_cast<QWidget *>(watched);
        const QWidget *window = combo->window();
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect placed = PopupPlacement::within(container->geometry(), area);
        if (placed != container->geometry()) {
            container->setGeometry(placed);
            // The entry on show stays in view of the shorter list.
            combo->view()->scrollTo(combo->view()->currentIndex(),
                                    QAbstractItemView::PositionAtCenter);
        }
    }
    return QObject::eventFilter(watched, event);
}
