#include "import/AnthologyMatcher.h"

#include "import/TextCleaner.h"
#include "text/ChineseConverter.h"
#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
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

// A normalized text as search sees it: its words, each run of separators (white space,
// punctuation) one mark between two.
QString shape(const QString &normalized)
{
    QString out;
    out.reserve(normalized.size());
    bool apart = false;
    for (const QChar c : normalized) {
        if (c.isSpace() || c.isPunct()) {
            apart = !out.isEmpty();
            continue;
        }
        if (apart)
            out += QChar(0x1f);
        apart = false;
        out += c;
    }
    return out;
}

} // namespace

bool AnthologyMatcher::sameText(const QString &a, const QString &b)
{
    // Most anthology texts are the corpus's to the character.
    return a == b || shape(SearchText::unfolded(a)) == shape(SearchText::unfolded(b));
}

bool AnthologyMatcher::shareClause(const QString &a, const QString &b)
{
    QSet<QString> clauses;
    for (const QString &c : PoemText::clauseTexts(a)) {
        const QString n = normalized(SearchText::unfolded(c));
        if (!n.isEmpty())
            clauses.insert(n);
    }
    const QStringList other = PoemText::clauseTexts(b);
    return std::any_of(other.cbegin(), other.cend(), [&](const QString &c) {
        return clauses.contains(normalized(SearchText::unfolded(c)));
    });
}

namespace {

// Poems by key, in source order: by line the first poem of a key wins; by title every
// poem of the key is a candidate, to be confirmed by a shared clause.
template<typename Poem>
struct Index
{
    QHash<QString, Poem> byLine;
    QHash<QString, QList<Poem>> byTitle;
};

QString key(const QString &author, const QString &other)
{
    return AnthologyMatcher::normalized(author) + QLatin1Char('|')
        + AnthologyMatcher::normalized(other);
}

// The keys of about 300,000 poems are made on all cores; they go into the index in
// source order.
Index<SourcePoem *> build(QList<Collection> &collections, const QString &group)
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
    Index<SourcePoem *> index;
    index.byLine.reserve(n);
    index.byTitle.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (!index.byLine.contains(lineKeys[size_t(i)]))
            index.byLine.insert(lineKeys[size_t(i)], poems.at(i));
        index.byTitle[titleKeys[size_t(i)]] << poems.at(i);
    }
    return index;
}

// The entry's poem in some indexes: by line, else by title and a shared clause; the
// author, line and title as written first, then in traditional script.
template<typename Poem, typename Text>
std::optional<Poem> find(const QList<const Index<Poem> *> &indexes, const QString (&authors)[2],
                         const QString (&lines)[2], const QString (&titles)[2], const QString &text,
                         const Text &textOf)
{
    for (int v = 0; v < 2; ++v) {
        for (const Index<Poem> *index : indexes) {
            const auto byLine = index->byLine.constFind(key(authors[v], lines[v]));
            if (byLine != index->byLine.cend())
                return *byLine;
        }
    }
    for (int v = 0; v < 2; ++v)
        for (const Index<Poem> *index : indexes)
            for (const Poem &p : index->byTitle.value(key(authors[v], titles[v])))
                if (AnthologyMatcher::shareClause(text, textOf(p)))
                    return p;
    return std::nullopt;
}

// What an anthology adds to the poem it holds: its tag, its other tags, its prologue, and
// its text where that differs from the poem's and from what the same source gave already.
void enrich(SourcePoem &poem, const Anthology &a, const Anthology::Entry &e, int place,
            const QList<Anthology> &anthologies)
{
    if (!poem.anthologies.contains(a.tag))
        poem.anthologies << a.tag;
    poem.anthologyPlaces.append({e.source, place});
    for (const QString &t : e.tags) {
        const bool isAnthology =
            std::any_of(anthologies.cbegin(), anthologies.cend(),
                        [&](const Anthology &other) { return other.tag == t; });
        if (!isAnthology && !poem.tags.contains(t))
            poem.tags << t;
    }
    if (poem.prologue.isEmpty())
        poem.prologue = e.prologue;
    if (e.content.isEmpty() || AnthologyMatcher::sameText(e.content, poem.content))
        return;
    const bool given = std::any_of(
        poem.anthologyTexts.cbegin(), poem.anthologyTexts.cend(), [&](const AnthologyText &t) {
            return t.source == e.source && AnthologyMatcher::sameText(t.text, e.content);
        });
    if (!given)
        poem.anthologyTexts.append({e.source, e.title, e.content});
}

} // namespace

QList<Anthology::Loose> AnthologyMatcher::apply(QList<Anthology> &anthologies,
                                                QList<Collection> &collections,
                                                const ChineseConverter &converter)
{
    // The dynasties there are, by group and by name; an era that names none gets the next
    // free code.
    QHash<QString, QPair<QString, QString>> dynastyOfGroup, dynastyNamed;
    QString lastCode;
    for (const Collection &c : std::as_const(collections)) {
        dynastyOfGroup.insert(c.group, {c.dynastyno, c.dynasty});
        dynastyNamed.insert(c.dynasty, {c.dynastyno, c.dynasty});
        lastCode = std::max(lastCode, c.dynastyno);
    }

    QList<Anthology::Loose> loose;
    Index<int> looseIndex; // into `loose`
    const QList<const Index<int> *> looseTargets{&looseIndex};
    const auto looseText = [&](int i) { return loose.at(i).poem.content; };
    const auto poemText = [](SourcePoem *p) { return p->content; };

    std::map<QString, Index<SourcePoem *>> indexes; // stable addresses: targets point into it
    for (Anthology &a : anthologies) {
        QList<const Index<SourcePoem *> *> targets;
        for (const QString &group : std::as_const(a.groups)) {
            if (indexes.count(group) == 0)
                indexes[group] = build(collections, group);
            targets << &indexes[group];
        }
        a.matched = 0;
        a.loaded = 0;
        // Each file's entries in its own order: the place of each in its file.
        QHash<QString, int> places;
        for (const Anthology::Entry &e : std::as_const(a.entries)) {
            const int place = places[e.source]++;
            const QString authors[] = {e.author, converter.convert(e.author)};
            const QString lines[] = {e.firstLine, converter.convert(e.firstLine)};
            const QString titles[] = {e.title, converter.convert(e.title)};
            SourcePoem *found =
                find(targets, authors, lines, titles, e.content, poemText).value_or(nullptr);
            if (found) {
                ++a.matched;
                enrich(*found, a, e, place, anthologies);
                continue;
            }
            if (e.content.isEmpty())
                continue;
            ++a.loaded;
            const std::optional<int> again =
                find(looseTargets, authors, lines, titles, e.content, looseText);
            if (again) {
                enrich(loose[*again].poem, a, e, place, anthologies);
                continue;
            }
            Anthology::Loose l;
            QPair<QString, QString> dynasty = dynastyOfGroup.value(a.groups.value(0));
            if (!e.era.isEmpty()) {
                if (!dynastyNamed.contains(e.era)) {
                    lastCode = lastCode.isEmpty() ? QStringLiteral("A")
                                                  : QString(QChar(lastCode.at(0).unicode() + 1));
                    dynastyNamed.insert(e.era, {lastCode, e.era});
                }
                dynasty = dynastyNamed.value(e.era);
            }
            l.dynastyno = dynasty.first;
            l.dynasty = dynasty.second;
            l.poem.author = e.author;
            l.poem.title = TextCleaner::title(e.title);
            l.poem.content = e.content;
            l.poem.firstLine = e.firstLine;
            l.poem.corpus = e.source;
            enrich(l.poem, a, e, place, anthologies);
            const int at = int(loose.size());
            loose.append(l);
            if (!looseIndex.byLine.contains(key(e.author, e.firstLine)))
                looseIndex.byLine.insert(key(e.author, e.firstLine), at);
            looseIndex.byTitle[key(e.author, e.title)] << at;
        }
    }
    return loose;
}
