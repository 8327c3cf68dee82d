#include "browser/CatalogueBox.h"

#include "browser/FilterPopup.h"
#include "browser/ListFilter.h"
#include "reader/CatalogueList.h"
#include "text/ScriptListModel.h"
#include "text/SearchText.h"

#include <QComboBox>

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
    // Names compared unconverted would miss what they hold in the other script: the list
    // stays as it is, and says why it does not narrow.
    if (!SearchText::isAvailable()) {
        combo->setToolTip(tr("输入筛选不可用：OpenCC 的转换数据无法载入（%1）")
                              .arg(SearchText::unavailableReason()));
        return;
    }
    popup = new FilterPopup(combo);
    // Matched on the names as stored, which normalize alike in every display script and
    // are read without converting the whole list for display.
    popup->filter()->setFilterRole(ScriptListModel::StoredTextRole);
}
