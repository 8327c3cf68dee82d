/*
 * Turns the hits of a search into counts and ordered rows. start() fetches the hits, and
 * hitsChanged() derives each hit's poet, the rows, the counts and the shown order; a thread may
 * read further parts, which join() merges on the caller's thread. A shown row is resolved through
 * indexes: shown points into all, whose entry names a hit in found and an occurrence in its text.
 * Where a position or order needs texts, setPosition() arms a pass, step() is called until
 * pending() is false, and finish() puts the new rows in place.
 */
#include "concordance/Concordance.h"

#include "concordance/KwicContext.h"
#include "concordance/Occurrences.h"
#include "text/SearchText.h"

#include <QSet>

#include <algorithm>

namespace {

// The stored rows kept for the context of rows shown: a few pages' worth.
constexpr int keptPoems = 2000;

} // namespace

Concordance::Concordance(const QString &connectionName)
    : connection(connectionName), hits(connectionName), search(connectionName)
{
}

Concordance::~Concordance()
{
    // The thread writes into this object's state, and destroying a std::thread that is still
    // joinable ends the program.
    if (rest.joinable())
        rest.join();
}

void Concordance::join()
{
    if (!rest.joinable())
        return;
    rest.join();
    restDone = false;
    // No value means the rest failed: the hits of the first part stay as they are, with the reason
    // beside them.
    if (!state.restHits) {
        state.message = state.restError;
        state.away = state.restAway;
        return;
    }
    state.found << *state.restHits;
    state.restHits.reset();
    hitsChanged();
}

bool Concordance::poll()
{
    if (!rest.joinable())
        return true;
    // The thread sets this flag as its last act, so the join() below has next to nothing to wait
    // for.
    if (!restDone)
        return false;
    join();
    return true;
}

void Concordance::wait()
{
    join();
}

void Concordance::hitsChanged()
{
    state.poetOfHit.clear();
    state.poetOfHit.reserve(state.found.size());
    for (const ConcordanceHits::Hit &h : std::as_const(state.found))
        state.poetOfHit << catalogue.poetOf(h.id);
    // Rows for any position are right here: setPosition() and setOrder() join before they store a
    // choice, so none is in force yet when the hits change.
    rowsAnywhere();
    count();
    arrange();
}

bool Concordance::start(const QStringList &words, std::optional<ConcordanceHits::Path> path)
{
    // An earlier search's thread must end before the state it writes to is replaced.
    if (rest.joinable())
        rest.join();
    restDone = false;
    state = State();
    if (!hits.start(words, path ? *path : ConcordanceHits::pathOf(connection))) {
        state.message = hits.error();
        state.away = hits.serverAway();
        return false;
    }
    // The runs of the catalogue change only with an import, which writes a new stamp.
    if (catalogueVersion.isEmpty() || catalogueVersion != hits.version()) {
        const Reply<PoetRanges> read = PoetRanges::read(connection);
        if (!read) {
            state.message = tr("诗人与朝代的目录读不出");
            return false;
        }
        catalogue = *read;
        catalogueVersion = hits.version();
    }
    const bool behind = hits.countedBySql() && hits.parts() > 1;
    // With 5 parts counted by SQL, part 1 is read here and the thread takes 2 to 5. Otherwise the
    // whole is read before returning.
    const std::optional<QList<ConcordanceHits::Hit>> first = behind ? hits.hits(1) : hits.allHits();
    if (!first) {
        state.message = hits.error();
        state.away = hits.serverAway();
        return false;
    }
    state.found = *first;
    hitsChanged();
    if (behind) {
        // The other parts once the first is in: read at the same time, they would slow the
        // first rows down by half. A copy of its own: the thread reads on copies of the
        // connection, never on it.
        rest = std::thread([this, copy = hits]() mutable {
            // These three fields belong to the thread until join() has returned; nothing else may
            // touch them before.
            state.restHits = copy.allHits(2);
            state.restError = copy.error();
            state.restAway = copy.serverAway();
            restDone = true;
        });
    }
    return true;
}

void Concordance::rowsAnywhere()
{
    state.all.clear();
    // A hit with 3 occurrences gives ordinals 0, 1 and 2. One with none gives no row, though
    // count() still counts it as a poem while the position is anywhere.
    for (int h = 0; h < state.found.size(); ++h)
        for (int k = 0; k < state.found.at(h).occurrences; ++k)
            state.all.append({h, k});
}

void Concordance::count()
{
    const qsizetype poets = catalogue.poets().size();
    QList<int> poems(poets, 0), occurrences(poets, 0);
    if (state.applied.isAnywhere()) {
        for (int h = 0; h < state.found.size(); ++h) {
            const int p = state.poetOfHit.at(h);
            if (p < 0)
                continue;
            ++poems[p];
            occurrences[p] += state.found.at(h).occurrences;
        }
    } else {
        // Rows of one hit stand next to each other, so a poem is counted when the hit changes:
        // rows of hits 4, 4 and 7 are three occurrences in two poems.
        int last = -1;
        for (const Row &r : std::as_const(state.all)) {
            const int p = state.poetOfHit.at(r.hit);
            if (p < 0)
                continue;
            ++occurrences[p];
            if (r.hit != last)
                ++poems[p];
            last = r.hit;
        }
    }
    state.table = ConcordanceCounts::of(catalogue, poems, occurrences);
}

void Concordance::arrange()
{
    QList<int> rows;
    rows.reserve(state.all.size());
    // An empty set lets each row through. The result holds indexes into state.all, not rows.
    QSet<int> poets(state.narrowed.cbegin(), state.narrowed.cend());
    for (int i = 0; i < state.all.size(); ++i)
        if (poets.isEmpty() || poets.contains(state.poetOfHit.at(state.all.at(i).hit)))
            rows << i;
    if (state.sort == KwicOrder::Running) {
        state.shown = rows;
        return;
    }
    if (KwicOrder::byText(state.sort)) {
        state.shown = KwicOrder::sorted(rows, state.keys);
        return;
    }
    // Poets in their names' order (normalized, by code point), dynasties in theirs.
    const auto rank = [&](int row) {
        const int p = state.poetOfHit.at(state.all.at(row).hit);
        return p < 0 ? -1
                     : (state.sort == KwicOrder::Dynasty ? catalogue.poets().at(p).dynasty : p);
    };
    if (state.sort == KwicOrder::Dynasty) {
        // Being stable, the sort keeps the running order within a dynasty; rows without a poet
        // rank -1 and come first.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return rank(a) < rank(b); });
        state.shown = rows;
        return;
    }
    // Names are normalized once per poet here, not at each comparison of the sort.
    QHash<int, QString> names;
    for (int row : std::as_const(rows)) {
        const int p = rank(row);
        if (!names.contains(p))
            names.insert(p,
                         p < 0 ? QString() : SearchText::normalize(catalogue.poets().at(p).poet));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return KwicOrder::compare(names.value(rank(a)), names.value(rank(b))) < 0;
    });
    state.shown = rows;
}

void Concordance::setPosition(const ClausePosition &position)
{
    join();
    state.where = position;
    // What is asked for is already in place, as when the user goes back before the reading is
    // done: the pass under way is dropped and the present rows stay.
    if (state.where == state.applied
        && (!KwicOrder::byText(state.sort) || state.keyed == state.sort)) {
        state.pass = 0;
        return;
    }
    // The hits' own occurrence counts are enough to rebuild these rows, so no text is read.
    if (state.where.isAnywhere() && !KwicOrder::byText(state.sort)) {
        state.applied = state.where;
        rowsAnywhere();
        state.keys.clear();
        state.keyed = KwicOrder::Running;
        count();
        arrange();
        state.pass = 0;
        return;
    }
    // The pass starts from part 1 and collects into the next lists; the rows now shown stay until
    // finish().
    state.pass = 1;
    state.nextRows.clear();
    state.nextKeys.clear();
    state.nextHit = 0;
}

void Concordance::setOrder(KwicOrder::Order order)
{
    join();
    state.sort = order;
    if (KwicOrder::byText(state.sort) && state.keyed != state.sort) {
        setPosition(state.where);
        if (state.pass == 0) {
            state.pass = 1;
            state.nextRows.clear();
            state.nextKeys.clear();
            state.nextHit = 0;
        }
        return;
    }
    // With a pass under way there is nothing to do: finish() arranges by the order stored above.
    if (state.pass == 0)
        arrange();
}

void Concordance::narrow(const QList<int> &poets)
{
    join();
    // The counts are left alone, as they cover the poets outside the selection too.
    state.narrowed = poets;
    arrange();
}

bool Concordance::step()
{
    if (state.pass == 0)
        return true;
    // The pass number is the part to read. On failure neither it nor the collected rows have
    // changed, so another step() tries the same part again.
    const std::optional<QList<QPair<int, QString>>> texts = hits.texts(state.pass);
    if (!texts) {
        state.message = hits.error();
        return false;
    }
    const QString w = word();
    const bool byText = KwicOrder::byText(state.sort);
    // One cursor moves forward through the hits across the parts, which relies on both lists
    // rising by id. With hits 3, 8, 12 and texts 8, 9, it passes 3, matches 8, then stops at 12
    // and skips text 9.
    for (const auto &[id, text] : *texts) {
        // The hits of the part, in id order as the texts are.
        while (state.nextHit < state.found.size() && state.found.at(state.nextHit).id < id)
            ++state.nextHit;
        if (state.nextHit >= state.found.size() || state.found.at(state.nextHit).id != id)
            continue;
        for (const Occurrences::Found &o : Occurrences::at(text, w, state.where)) {
            // Row and key are appended together, so that an index into the rows finds its key as
            // well.
            state.nextRows.append({int(state.nextHit), o.ordinal});
            if (byText)
                state.nextKeys << (state.sort == KwicOrder::After
                                       ? KwicContext::afterKey(text, o.start, int(w.size()))
                                       : KwicContext::beforeKey(text, o.start));
        }
    }
    // With 3 parts, the step that reads part 3 raises the pass to 4 and finishes.
    if (++state.pass > hits.parts())
        finish();
    return true;
}

void Concordance::finish()
{
    state.pass = 0;
    state.all = state.nextRows;
    state.keys = state.nextKeys;
    // Running stands for no keys held, which makes a later order by text read the texts.
    state.keyed = KwicOrder::byText(state.sort) ? state.sort : KwicOrder::Running;
    state.applied = state.where;
    state.nextRows.clear();
    state.nextKeys.clear();
    count();
    arrange();
}

int Concordance::idAt(int row) const
{
    if (row < 0 || row >= state.shown.size())
        return 0;
    return state.found.at(state.all.at(state.shown.at(row)).hit).id;
}

int Concordance::poetAt(int row) const
{
    if (row < 0 || row >= state.shown.size())
        return -1;
    // Outside the rows the answer is -1, since 0 is a poet's index; idAt() answers 0 there.
    return state.poetOfHit.at(state.all.at(state.shown.at(row)).hit);
}

QList<KwicRow> Concordance::rows(int from, int count)
{
    QList<KwicRow> result;
    // Clamped to the rows there are: 50 rows from 40, when 60 are shown, gives rows 40 to 59.
    const int to = std::min(rowCount(), from + count);
    QList<int> missing;
    for (int r = std::max(0, from); r < to; ++r) {
        const int id = idAt(r);
        if (!state.stored.contains(id) && !missing.contains(id))
            missing << id;
    }
    if (state.stored.size() + missing.size() > keptPoems)
        state.stored.clear();
    if (!missing.isEmpty()) {
        // A statement with a value for each: a few hundred at most.
        for (qsizetype i = 0; i < missing.size(); i += 500)
            for (const PoemSearch::Row &row : search.rows(missing.mid(i, 500)))
                state.stored.insert(row.id, row);
    }
    const QString w = word();
    for (int r = std::max(0, from); r < to; ++r) {
        const Row &row = state.all.at(state.shown.at(r));
        const int id = state.found.at(row.hit).id;
        const PoemSearch::Row poem = state.stored.value(id);
        const KwicContext::Parts parts = KwicContext::ofOrdinal(poem.text, w, row.ordinal);
        result.append({id, row.ordinal, parts.before, parts.word, parts.after, poem.poet,
                       poem.dynasty, poem.title});
    }
    return result;
}

QList<KwicRow> Concordance::allRows()
{
    QList<KwicRow> result;
    // The last call may ask beyond the end: with 1,200 rows the calls start at 0, 500 and 1000,
    // and the third returns 200.
    for (int from = 0; from < rowCount(); from += 500)
        result << rows(from, 500);
    return result;
}
