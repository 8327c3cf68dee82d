#include "reader/CatalogueList.h"

CatalogueList::CatalogueList(QObject *parent) : QObject(parent) { }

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
    QStringList names;
    names.reserve(entries.size());
    codes.clear();
    int n = 0;
    for (const Catalogue::Entry &entry : entries) {
        names << entry.name;
        codes.insert(codes.cend(), n++, entry.code);
    }
    setNames(names);
    filledStamp.clear();
    filledParents.clear();
}

void CatalogueList::refill(const QString &stamp, const QStringList &parents,
                           const std::function<Reply<Catalogue::Entries>()> &entries)
{
    if (!stamp.isEmpty() && stamp == filledStamp && parents == filledParents) {
        keep();
        return;
    }
    const Reply<Catalogue::Entries> read = entries();
    if (!read.answered())
        return;
    fill(*read);
    filledStamp = stamp;
    filledParents = parents;
}

// As a refill with the same rows would leave it: the first entry current, and the code map
// holding only the list's positions.
void CatalogueList::keep()
{
    // Only a map that holds positions outside the list is written to (see code()).
    const bool outside = !codes.isEmpty() && (codes.firstKey() < 0 || codes.lastKey() >= count());
    if (outside) {
        for (auto it = codes.begin(); it != codes.end();) {
            if (it.key() < 0 || it.key() >= count())
                it = codes.erase(it);
            else
                ++it;
        }
    }
    setCurrent(count() > 0 ? 0 : -1);
}

void CatalogueList::makeCurrent(int position)
{
    if (position >= 0 && position < count())
        setCurrent(position);
}

void CatalogueList::setExtrasSource(const ExtrasSource &source)
{
    extrasSource = source;
    forgetExtras();
}

CatalogueList::Extra CatalogueList::extra(int position) const
{
    if (!extrasSource || position < 0 || position >= count())
        return Extra();
    if (known.size() != count()) {
        extras = Extras(count());
        known = QList<bool>(count(), false);
    }
    if (!known.at(position)) {
        // A few from this one on first; asked again, the whole list.
        const Reply<ExtrasBlock> read =
            extrasAsked ? extrasSource(0, count()) : extrasSource(position, firstExtras);
        extrasAsked = true;
        if (!read.answered()) {
            known.fill(true);
        } else {
            for (qsizetype i = 0; i < read->extras.size(); ++i) {
                const qsizetype at = read->first + i;
                if (at >= 0 && at < count()) {
                    extras[at] = read->extras.at(i);
                    known[at] = true;
                }
            }
            // A position the source left out has none.
            known[position] = true;
        }
    }
    return extras.at(position);
}

bool CatalogueList::repeated(int position) const
{
    if (nameCounts.isEmpty() && !stored.isEmpty()) {
        for (const QString &name : stored)
            ++nameCounts[name];
    }
    return nameCounts.value(stored.value(position)) > 1;
}

void CatalogueList::forgetExtras() const
{
    extras.clear();
    known.clear();
    extrasAsked = false;
    nameCounts.clear();
}

void CatalogueList::setNames(const QStringList &names)
{
    stored = names;
    forgetExtras();
    current = stored.isEmpty() ? -1 : 0;
    emit filled(stored);
}

// Reported even when it stays: a view may show another entry that the reader never chose.
void CatalogueList::setCurrent(int position)
{
    current = position;
    emit currentChanged(current);
}

CatalogueList::Saved CatalogueList::save() const
{
    return {stored, codes, filledStamp, filledParents};
}

void CatalogueList::restore(const Saved &saved)
{
    // Nearly always the list was not refilled: the same shared list, compared at once.
    if (stored != saved.names)
        setNames(saved.names);
    codes = saved.codes;
    filledStamp = saved.stamp;
    filledParents = saved.parents;
}
