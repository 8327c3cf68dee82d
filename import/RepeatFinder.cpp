#include "import/RepeatFinder.h"

#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QHash>
#include <QStringView>

#include <algorithm>

quint64 RepeatFinder::keyOf(const QString &normalized)
{
    const QString han = PoemText::hanOf(normalized);
    if (PoemText::hanCount(han) < minimum)
        return 0;
    // Never 0, which means no key; a fixed seed, so that a run does not depend on the process.
    return std::max<quint64>(1, quint64(qHash(QStringView(han), size_t(0x4c756d6f))));
}

QList<ImportData::Repeat> RepeatFinder::find(const QList<ImportData::Poem> &poems,
                                             const std::vector<quint64> &keys)
{
    QHash<quint64, int> seen;
    for (const quint64 k : keys)
        if (k != 0)
            ++seen[k];
    // The poems whose key another has too: the only texts normalized again.
    QList<qsizetype> candidates;
    for (qsizetype i = 0; i < poems.size() && i < qsizetype(keys.size()); ++i)
        if (keys[size_t(i)] != 0 && seen.value(keys[size_t(i)]) > 1)
            candidates << i;
    QStringList texts;
    texts.reserve(candidates.size());
    for (const qsizetype i : std::as_const(candidates))
        texts << poems.at(i).content;
    texts = SearchText::normalizeAll(texts);
    // A key met again may still be two texts: grouped by the Han characters themselves.
    QHash<QString, QList<int>> byText; // into candidates
    QList<QString> order;
    for (int c = 0; c < candidates.size(); ++c) {
        const QString han = PoemText::hanOf(texts.at(c));
        auto it = byText.find(han);
        if (it == byText.end()) {
            order << han;
            it = byText.insert(han, {});
        }
        it->append(c);
    }
    QList<ImportData::Repeat> repeats;
    for (const QString &han : std::as_const(order)) {
        const QList<int> &members = byText[han];
        if (members.size() < 2)
            continue;
        QStringList entries; // poet's codes and title, by entry
        QList<int> entryOf;
        for (const int c : members) {
            const ImportData::Poem &p = poems.at(candidates.at(c));
            // The title as stored: 千家诗's 絕句 and 水墨唐诗's 绝句 of 杜甫 are two rows to the
            // reader, each of which should name the other.
            const QString entry = p.dynastyno + QChar(0x1f) + p.poetno + QChar(0x1f) + p.caption;
            qsizetype e = entries.indexOf(entry);
            if (e < 0) {
                e = entries.size();
                entries << entry;
            }
            entryOf << int(e);
        }
        if (entries.size() < 2)
            continue;
        int group = poems.at(candidates.at(members.first())).id;
        for (const int c : members)
            group = std::min(group, poems.at(candidates.at(c)).id);
        for (int m = 0; m < members.size(); ++m) {
            const int others = int(std::count_if(entryOf.cbegin(), entryOf.cend(),
                                                 [&](int e) { return e != entryOf.at(m); }));
            repeats.append({candidates.at(members.at(m)), group, entryOf.at(m), others});
        }
    }
    std::sort(
        repeats.begin(), repeats.end(),
        [](const ImportData::Repeat &a, const ImportData::Repeat &b) { return a.poem < b.poem; });
    return repeats;
}
