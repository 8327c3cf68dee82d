#include "browser/CatalogueList.h"

#include "browser/FilterPopup.h"
#include "browser/ListFilter.h"
#include "browser/LumoWidget.h"

#include "text/ScriptListModel.h"

#include <QComboBox>

CatalogueList::CatalogueList(QComboBox *box, const DisplayScript *script)
    : QObject(box), combo(box), names(new ScriptListModel(script, box))
{
    // A string model filled in one step: the Song dynasty lists about 9,800 poets and
    // 陸游 about 9,400 poems.
    combo->setModel(names);
    // The list's width comes from the layout. Sized to its contents, a combo box measures
    // every entry when first shown: about a quarter of a second for 陸游's titles, and in
    // another script each of them converted first.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
}

void CatalogueList::filterAsTyped()
{
    if (popup)
        return;
    popup = new FilterPopup(combo);
    // Matched on the names as stored, which normalize alike in every display script and
    // are read without converting the whole list for display.
    popup->filter()->setFilterRole(ScriptListModel::StoredTextRole);
}

QString CatalogueList::code(int position)
{
    // Read without writing: every command keeps a copy of the map to put back if the server
    // fails it, and a write would copy all of 宋's 9,816 codes at each read.
    const auto it = codes.constFind(position);
    if (it != codes.cend())
        return it.value();
    codes.insert(position, QString());
    return QString();
}

int CatalogueList::find(const QString &code) const
{
    int found = 0;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        if (it.value() == code)
            found = it.key();
    }
    return found;
}

void CatalogueList::fill(const Catalogue::Entries &entries)
{
    QStringList stored;
    stored.reserve(entries.size());
    codes.clear();
    int n = 0;
    for (const Catalogue::Entry &entry : entries) {
        stored << LumoWidget::decodeUtf8(entry.name.constData());
        codes.insert(codes.cend(), n++, entry.code);
    }
    // The first entry becomes current, as after clear() and addItems().
    names->setTexts(stored);
    filledStamp.clear();
    filledParents.clear();
}

void CatalogueList::refill(const QString &stamp, const QStringList &parents,
                           const std::function<Catalogue::Entries()> &entries)
{
    if (!stamp.isEmpty() && stamp == filledStamp && parents == filledParents) {
        keep();
        return;
    }
    fill(entries());
    filledStamp = stamp;
    filledParents = parents;
}

// As a refill with the same rows would leave it: the first entry current, and the code map
// holding only the list's positions.
void CatalogueList::keep()
{
    // Only a map that holds positions outside the list is written to (see code()).
    const bool outside =
        !codes.isEmpty() && (codes.firstKey() < 0 || codes.lastKey() >= combo->count());
    if (outside) {
        for (auto it = codes.begin(); it != codes.end();) {
            if (it.key() < 0 || it.key() >= combo->count())
                it = codes.erase(it);
            else
                ++it;
        }
    }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void CatalogueList::makeCurrent(int position)
{
    if (position >= 0 && position < combo->count())
        combo->setCurrentIndex(position);
}

int CatalogueList::currentPosition() const
{
    return combo->currentIndex();
}

QString CatalogueList::currentText() const
{
    return names->text(combo->currentIndex());
}

CatalogueList::Saved CatalogueList::save() const
{
    return {names->texts(), codes, filledStamp, filledParents};
}

void CatalogueList::restore(const Saved &saved)
{
    // Nearly always the list was not refilled: the same shared list, compared at once.
    if (names->texts() != saved.names)
        names->setTexts(saved.names);
    codes = saved.codes;
    filledStamp = saved.stamp;
    filledParents = saved.parents;
}
