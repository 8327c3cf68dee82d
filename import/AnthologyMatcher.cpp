#include "import/AnthologyMatcher.h"

#include "text/ChineseConverter.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

QString AnthologyMatcher::normalized(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber() || c.isSurrogate())
            out += c;
    return out;
}

namespace {

struct Index
{
    QHash<QString, SourcePoem *> byLine;
    QHash<QString, SourcePoem *> byTitle;
};

QString key(const QString &author, const QString &other)
{
    return AnthologyMatcher::normalized(author) + QLatin1Char('|')
        + AnthologyMatcher::normalized(other);
}

// The keys of about 300,000 poems are made on all cores; they go into the index in
// source order, where the first poem of a key wins.
Index build(QList<Collection> &collections, const QString &group)
{
    QList<SourcePoem *> poems;
    for (Collection &c : collections)
        if (c.group == group)
            for (SourcePoem &p : c.poems)
                poems << &p;
    const qsizetype n = poems.size();
    std::vector<QString> lineKeys(static_cast<size_t>(n));
    std::vector<QString> titleKeys(static_cast<size_t>(n));
    const qsizetype workers = std::max<qsizetype>(
        1, std::min<qsizetype>(n / 10000 + 1, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (qsizetype w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (qsizetype i = w; i < n; i += workers) {
                lineKeys[size_t(i)] = key(poems.at(i)->author, poems.at(i)->firstLine);
                titleKeys[size_t(i)] = key(poems.at(i)->author, poems.at(i)->title);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    Index index;
    index.byLine.reserve(n);
    index.byTitle.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (!index.byLine.contains(lineKeys[size_t(i)]))
            index.byLine.insert(lineKeys[size_t(i)], poems.at(i));
        if (!index.byTitle.contains(titleKeys[size_t(i)]))
            index.byTitle.insert(titleKeys[size_t(i)], poems.at(i));
    }
    return index;
}

} // namespace

void AnthologyMatcher::apply(QList<Anthology> &anthologies, QList<Collection> &collections,
                             const ChineseConverter &converter)
{
    std::map<QString, Index> indexes; // stable addresses: targets point into it
    for (Anthology &a : anthologies) {
        QList<Index *> targets;
        for (const QString &group : std::as_const(a.groups)) {
            if (indexes.count(group) == 0)
                indexes[group] = build(collections, group);
            targets << &indexes[group];
        }
        a.matched = 0;
        for (const Anthology::Entry &e : std::as_const(a.entries)) {
            const QString authors[] = {e.author, converter.convert(e.author)};
            const QString lines[] = {e.firstLine, converter.convert(e.firstLine)};
            const QString titles[] = {e.title, converter.convert(e.title)};
            SourcePoem *found = nullptr;
            for (int v = 0; v < 2 && !found; ++v)
                for (Index *index : targets)
                    if (!found)
                        found = index->byLine.value(key(authors[v], lines[v]));
            for (int v = 0; v < 2 && !found; ++v)
                for (Index *index : targets)
                    if (!found)
                        found = index->byTitle.value(key(authors[v], titles[v]));
            if (!found)
                continue;
            ++a.matched;
            if (!found->anthologies.contains(a.tag))
                found->anthologies << a.tag;
            for (const QString &t : e.tags) {
                bool isAnthology = false;
                for (const Anthology &other : std::as_const(anthologies))
                    isAnthology = isAnthology || other.tag == t;
                if (!isAnthology && !found->tags.contains(t))
                    found->tags << t;
            }
            if (found->prologue.isEmpty())
                found->prologue = e.prologue;
        }
    }
}
