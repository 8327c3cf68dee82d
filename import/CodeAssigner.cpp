/*
 * Turns the corpora and the anthologies' loose poems into the numbered rows of the import.
 * assign() first settles which 词 authors join a 诗 poet, then files every corpus poem under its
 * dynasty and poet, then the loose poems, and only then writes codes, ids and memos. A poet's or
 * poem's code follows from its position in these lists, so the order of the input and of the
 * passes decides the keys. Failures are found before the output is touched and leave their text in
 * error().
 */
#include "import/CodeAssigner.h"

#include "db/CollectionFacts.h"
#include "import/BiographyJoin.h"
#include "import/CatalogueCode.h"
#include "import/MemoBuilder.h"
#include "text/ChineseConverter.h"
#include "text/SearchText.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

struct PoetEntry
{
    QString name;
    int code = 0;
    // These point into the caller's collections and loose poems, which must stay in place and
    // unchanged until assign() returns.
    QList<const SourcePoem *> poems;
    QStringList biographies;
};

struct DynastyEntry
{
    QString code;
    QString name;
    QList<PoetEntry> poets;
    // Group and name, joined by the separator \x1f, lead to the poet's index in `poets`. One name
    // in two groups is therefore two poets unless a join brings them together.
    QHash<QString, int> byIdentity;
};

} // namespace

CodeAssigner::CodeAssigner(int codeCount) : codes(codeCount) { }

// An empty result means that the group's names are matched against no other group.
QString CodeAssigner::mergeTarget(const QString &group)
{
    return group == QStringLiteral("E词") ? QStringLiteral("E诗") : QString();
}

bool CodeAssigner::assign(const QList<Collection> &collections, const ChineseConverter &converter,
                          const QHash<QString, QString> &strains, const QStringList &anthologyNames,
                          ImportData &data, const QList<Anthology::Loose> &loose)
{
    const auto tooManyPoets = [this](const DynastyEntry &d, const QString &author) {
        message = tr("dynasty %1 (%2) has more than %3 poets: the poet codes would run out at %4")
                      .arg(d.code, d.name)
                      .arg(codes - 1)
                      .arg(author);
        return false;
    };
    const auto tooManyPoems = [this](const PoetEntry &poet, const DynastyEntry &d) {
        message = tr("poet %1 of %2 has more than %3 poems: the poem codes would run out")
                      .arg(poet.name, d.name)
                      .arg(codes);
        return false;
    };
    // Names of each group, to decide the merges before any code is given out.
    QHash<QString, QSet<QString>> names;
    for (const Collection &c : collections)
        for (const SourcePoem &p : c.poems)
            names[c.group].insert(p.author);

    // name in a merging group -> the target group's name it joins
    QHash<QString, QHash<QString, QString>> joins;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString target = mergeTarget(it.key());
        if (target.isEmpty())
            continue;
        const QSet<QString> &targetNames = names.value(target);
        QHash<QString, QStringList> byTraditional;
        for (const QString &n : it.value()) {
            // Only a name whose converted form is itself an author of the target group can join.
            // 苏轼 converts to 蘇軾, and joins if the target has 蘇軾.
            const QString t = converter.convert(n);
            if (targetNames.contains(t))
                byTraditional[t] << n;
        }
        // Two 词 names leading to one 诗 poet would merge two names of one corpus.
        for (auto t = byTraditional.cbegin(); t != byTraditional.cend(); ++t)
            if (t.value().size() == 1)
                joins[it.key()].insert(t.value().first(), t.key());
    }

    QList<DynastyEntry> dynasties;
    for (const Collection &c : collections) {
        // Only the last dynasty is compared, so corpora of one dynasty must stand next to each
        // other and the codes must not fall from one corpus to the next. Otherwise a dynasty would
        // get two entries, each numbering its poets from 1.
        if (dynasties.isEmpty() || dynasties.last().code != c.dynastyno) {
            if (!dynasties.isEmpty() && dynasties.last().code > c.dynastyno) {
                message = tr("corpora out of dynasty order at %1").arg(c.name);
                return false;
            }
            dynasties.append(DynastyEntry{c.dynastyno, c.dynasty, {}, {}});
        }
        DynastyEntry &d = dynasties.last();
        const QHash<QString, QString> join = joins.value(c.group);
        const QString target = mergeTarget(c.group);
        QSet<int> withBiography;
        for (const SourcePoem &p : c.poems) {
            const QString joined = join.value(p.author);
            // A joined author takes the target group's identity, so both corpora's poems gather
            // under one poet whichever corpus comes first.
            const QString identity = joined.isEmpty() ? c.group + QLatin1Char('\x1f') + p.author
                                                      : target + QLatin1Char('\x1f') + joined;
            int index = d.byIdentity.value(identity, -1);
            if (index < 0) {
                // Poets are numbered from 1 and number 0 stays unused, so there is room for one
                // fewer than there are codes. Poems start at 0 and may use them all.
                if (d.poets.size() >= codes - 1)
                    return tooManyPoets(d, p.author);
                index = int(d.poets.size());
                d.poets.append(PoetEntry{joined.isEmpty() ? p.author : joined, index + 1, {}, {}});
                d.byIdentity.insert(identity, index);
            }
            PoetEntry &poet = d.poets[index];
            if (poet.poems.size() >= codes)
                return tooManyPoems(poet, d);
            poet.poems << &p;
            // A biography is looked up by the name as this corpus writes it.
            if (!withBiography.contains(index)) {
                withBiography.insert(index);
                for (const QString &b : c.biographies.value(p.author))
                    if (!poet.biographies.contains(b))
                        poet.biographies << b;
            }
        }
    }

    // Names compared as search compares them: 無名氏 of 千家诗 is 唐's 無名氏, 李白 is 李白.
    QHash<QString, QHash<QString, int>> poetByName; // by dynasty code, first poet of a name
    for (const Anthology::Loose &l : loose) {
        auto d = std::find_if(dynasties.begin(), dynasties.end(),
                              [&](const DynastyEntry &e) { return e.code == l.dynastyno; });
        if (d == dynasties.end()) {
            if (!dynasties.isEmpty() && dynasties.last().code > l.dynastyno) {
                message = tr("the anthologies' dynasty %1 (%2) is not after the others")
                              .arg(l.dynastyno, l.dynasty);
                return false;
            }
            // Appending may move the list's storage, so the iterator is taken again from the end.
            dynasties.append(DynastyEntry{l.dynastyno, l.dynasty, {}, {}});
            d = dynasties.end() - 1;
        }
        // The name index is built once per dynasty, when its first loose poem comes; by then all
        // corpus poets are in place. Poets added later in this loop enter it one by one.
        if (!poetByName.contains(d->code)) {
            QStringList poetNames;
            for (const PoetEntry &p : std::as_const(d->poets))
                poetNames << p.name;
            // Without the variant fold: it is search's, and must not make two poets one.
            const QStringList normalized = SearchText::unfoldedAll(poetNames);
            QHash<QString, int> &byName = poetByName[d->code];
            // Going backwards lets an earlier poet overwrite a later one of the same name, so the
            // first poet of that name is the one found.
            for (int i = int(normalized.size()) - 1; i >= 0; --i)
                byName.insert(normalized.at(i), i);
        }
        QHash<QString, int> &byName = poetByName[d->code];
        const QString name = SearchText::unfolded(l.poem.author);
        int index = byName.value(name, -1);
        if (index < 0) {
            if (d->poets.size() >= codes - 1)
                return tooManyPoets(*d, l.poem.author);
            index = int(d->poets.size());
            d->poets.append(PoetEntry{l.poem.author, index + 1, {}, {}});
            byName.insert(name, index);
        }
        PoetEntry &poet = d->poets[index];
        if (poet.poems.size() >= codes)
            return tooManyPoems(poet, *d);
        poet.poems << &l.poem;
    }

    // All checks have passed by now: a failed call leaves the caller's data as it was.
    data = ImportData();
    QList<const SourcePoem *> sources;
    int id = 0;
    for (const DynastyEntry &d : std::as_const(dynasties)) {
        for (const PoetEntry &poet : d.poets) {
            const QString poetno = CatalogueCode::of(poet.code);
            ++data.poetCount;
            // A name whose texts hold nothing ("--" alone) has the template.
            const QString biography = BiographyJoin::joined(poet.biographies);
            // Every poet is counted, but only one with a biography gets a row here.
            if (!biography.isEmpty())
                data.poets.append({d.code, poetno, biography});
            for (int i = 0; i < poet.poems.size(); ++i) {
                const SourcePoem &p = *poet.poems.at(i);
                ImportData::Poem row;
                row.id = ++id;
                row.dynastyno = d.code;
                row.dynasty = d.name;
                row.poetno = poetno;
                row.poet = poet.name;
                row.poemno = CatalogueCode::of(i);
                row.caption = p.title;
                row.content = p.content;
                row.corpus = p.corpus;
                row.anthologyTexts = p.anthologyTexts;
                row.anthologyPlaces = p.anthologyPlaces;
                data.anthologyTextCount += int(p.anthologyTexts.size());
                sources << &p;
                data.poems.append(std::move(row));
            }
        }
    }
    // Each memo depends on its poem alone: built on all cores, each into its own row.
    const qsizetype rows = data.poems.size();
    // One worker for each 10000 rows begun, up to the number of cores: 25000 rows give 3.
    // hardware_concurrency() may return 0, and the outer max then still leaves one worker.
    const qsizetype workers = std::max<qsizetype>(
        1, std::min<qsizetype>(rows / 10000 + 1, std::thread::hardware_concurrency()));
    // The pointer is taken once, before the threads start, so that they do not go through the
    // shared list, whose non-const access could detach. No row may be added until they are joined.
    ImportData::Poem *out = data.poems.data();
    std::vector<std::thread> builders;
    for (qsizetype w = 0; w < workers; ++w) {
        // `w` must be captured by value, as the loop changes it while the thread runs. With 3
        // workers, worker 1 takes rows 1, 4, 7 and so on, so no two threads write the same row.
        builders.emplace_back([&, w] {
            for (qsizetype i = w; i < rows; i += workers) {
                const SourcePoem &p = *sources.at(i);
                out[i].memo = MemoBuilder::build(
                    p, p.sourceId.isEmpty() ? QString() : strains.value(p.sourceId),
                    anthologyNames);
            }
        });
    }
    for (std::thread &t : builders)
        t.join();
    // Counted after the join, so the threads need no shared counter.
    for (const ImportData::Poem &row : std::as_const(data.poems))
        if (!row.memo.isEmpty())
            ++data.memoCount;
    for (const auto &j : std::as_const(joins))
        data.mergedSongPoets += int(j.size());
    // The template row is added last and is not part of poetCount.
    data.poets.append({CollectionFacts::templateDynastyNo(), CollectionFacts::templatePoetNo(),
                       CollectionFacts::templateText()});
    return true;
}
