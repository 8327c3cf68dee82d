#include "AnthologyMatcher.h"

#include "ChineseConverter.h"

#include <QHash>

#include <map>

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
    return AnthologyMatcher::normalized(author) + QLatin1Char('|') + AnthologyMatcher::normalized(other);
}

} // namespace

void AnthologyMatcher::apply(QList<Anthology> &anthologies, QList<Collection> &collections,
                             const ChineseConverter &converter)
{
    std::map<QString, Index> indexes; // stable addresses: targets point into it
    for (Anthology &a : anthologies) {
        QList<Index *> targets;
        for (const QString &group : std::as_const(a.groups)) {
            if (indexes.count(group) == 0) {
                Index &index = indexes[group];
                // The first poem of a key wins: source order decides.
                Index first;
                for (Collection &c : collections) {
                    if (c.group != group)
                        continue;
                    for (SourcePoem &p : c.poems) {
                        const QString l = key(p.author, p.firstLine), t = key(p.author, p.title);
                        if (!first.byLine.contains(l))
                            first.byLine.insert(l, &p);
                        if (!first.byTitle.contains(t))
                            first.byTitle.insert(t, &p);
                    }
                }
                index = std::move(first);
            }
            targets << &indexes[group];
        }
        a.matched = 0;
        for (const Anthology::Entry &e : std::as_const(a.entries)) {
            const QString authors[] = {e.author, converter.toTraditional(e.author)};
            const QString lines[] = {e.firstLine, converter.toTraditional(e.firstLine)};
            const QString titles[] = {e.title, converter.toTraditional(e.title)};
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
