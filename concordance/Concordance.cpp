/*
 * Turns the hits of a search into occurrence rows, counts by poet and an order to show them in.
 * start() reads the hits, and hitsChanged() derives the rest: all holds a row per occurrence,
 * table the counts, and shown the indexes into all that are on view. A position or an order by
 * text only opens a pass; the caller then calls step() until pending() is false, and finish() puts
 * the new rows in place. Calls that change the position, order or poets first join the reading
 * thread, since they work on the whole of found.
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

Concordance::Concordance(const QString &connection)
    : connection(connection), hits(connection), search(connection)
{
}

// The thread writes into this object, and destroying a std::thread that is still joinable ends the
// program.
Concordance::~Concordance()
{
    if (rest.joinable())
        rest.join();
}

// Takes over what the thread has read. On failure the first part's rows stay and message says why.
// On success the later hits go behind the first ones, in the id order step() relies on, and rows
// and counts are made anew.
void Concordance::join()
{
    if (!rest.joinable())
        return;
    rest.join();
    restDone = false;
    if (!restHits) {
        message = restError;
        return;
    }
    found << *restHits;
    restHits.reset();
    hitsChanged();
}

bool Concordance::poll()
{
    if (!rest.joinable())
        return true;
    if (!restDone)
        return false;
    join();
    return true;
}

void Concordance::wait()
{
    join();
}

// poetOfHit runs parallel to found and is filled first, because count() and arrange() look poets
// up by a hit's index.
void Concordance::hitsChanged()
{
    poetOfHit.clear();
    poetOfHit.reserve(found.size());
    for (const ConcordanceHits::Hit &h : std::as_const(found))
        poetOfHit << catalogue.poetOf(h.id);
    rowsAnywhere();
    count();
    arrange();
}

bool Concordance::start(const QStringList &words, std::optional<ConcordanceHits::Path> path)
{
    // An earlier search's thread may still be writing restHits and restError, so it must end
    // before they are reset; what it read is dropped.
    if (rest.joinable())
        rest.join();
    restDone = false;
    restHits.reset();
    message.clear();
    found.clear();
    poetOfHit.clear();
    all.clear();
    shown.clear();
    keys.clear();
    table.clear();
    stored.clear();
    narrowed.clear();
    pass = 0;
    where = applied = ClausePosition();
    sort = keyed = KwicOrder::Running;
    if (!hits.start(words, path ? *path : ConcordanceHits::pathOf(connection))) {
        message = hits.error();
        return false;
    }
    // The runs of the catalogue change only with an import, which writes a new stamp.
    if (catalogueVersion.isEmpty() || catalogueVersion != hits.version()) {
        const Reply<PoetRanges> read = PoetRanges::read(connection);
        if (!read) {
            message = QStringLiteral("the catalogue cannot be read");
            return false;
        }
        catalogue = *read;
        catalogueVersion = hits.version();
    }
    // Part 1 is read here and the parts from 2 on in the thread; in the other case all hits are in
    // before start() returns.
    const bool behind = hits.countedBySql() && hits.parts() > 1;
    const std::optional<QList<ConcordanceHits::Hit>> first = behind ? hits.hits(1) : hits.allHits();
    if (!first) {
        message = hits.error();
        return false;
    }
    found = *first;
    hitsChanged();
    if (behind) {
        // The other parts once the first is in: read at the same time, they would slow the
        // first rows down by half. A copy of its own: the thread reads on copies of the
        // connection, never on it.
        rest = std::thread([this, copy = hits]() mutable {
            // restDone is set last: poll() joins only once it is true, and join() reads the other
            // two after the thread has ended.
            restHits = copy.allHits(2);
            restError = copy.error();
            restDone = true;
        });
    }
    return true;
}

// Needs no texts: a hit with 3 occurrences gives the ordinals 0, 1 and 2.
void Concordance::rowsAnywhere()
{
    all.clear();
    for (int h = 0; h < found.size(); ++h)
        for (int k = 0; k < found.at(h).occurrences; ++k)
            all.append({h, k});
}

void Concordance::count()
{
    const qsizetype poets = catalogue.poets().size();
    QList<int> poems(poets, 0), occurrences(poets, 0);
    if (applied.isAnywhere()) {
        for (int h = 0; h < found.size(); ++h) {
            const int p = poetOfHit.at(h);
            if (p < 0)
                continue;
            ++poems[p];
            occurrences[p] += found.at(h).occurrences;
        }
    } else {
        // The rows of one hit stand together in all, so a poem is counted when the hit changes:
        // rows of hits 4, 4 and 7 make 3 occurrences in 2 poems.
        int last = -1;
        for (const Row &r : std::as_const(all)) {
            const int p = poetOfHit.at(r.hit);
            if (p < 0)
                continue;
            ++occurrences[p];
            if (r.hit != last)
                ++poems[p];
            last = r.hit;
        }
    }
    table = ConcordanceCounts::of(catalogue, poems, occurrences);
}

// Fills shown from all without changing all, so another order or choice of poets needs no new
// reading. The sorts are stable: rows that compare equal stay in running order.
void Concordance::arrange()
{
    QList<int> rows;
    rows.reserve(all.size());
    QSet<int> poets(narrowed.cbegin(), narrowed.cend());
    for (int i = 0; i < all.size(); ++i)
        if (poets.isEmpty() || poets.contains(poetOfHit.at(all.at(i).hit)))
            rows << i;
    if (sort == KwicOrder::Running) {
        shown = rows;
        return;
    }
    if (KwicOrder::byText(sort)) {
        shown = KwicOrder::sorted(rows, keys);
        return;
    }
    // Poets in their names' order (normalized, by code point), dynasties in theirs.
    const auto rank = [&](int row) {
        const int p = poetOfHit.at(all.at(row).hit);
        return p < 0 ? -1 : (sort == KwicOrder::Dynasty ? catalogue.poets().at(p).dynasty : p);
    };
    if (sort == KwicOrder::Dynasty) {
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return rank(a) < rank(b); });
        shown = rows;
        return;
    }
    // Each poet's name is normalized once here, not at every comparison of the sort.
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
    shown = rows;
}

// Takes one of three ways. A choice already in effect ends any pass; any position in an order not
// by text is rebuilt from the hits' own numbers; all else starts a pass at part 1, and the old
// rows and counts stay until finish().
void Concordance::setPosition(const ClausePosition &position)
{
    join();
    where = position;
    if (where == applied && (!KwicOrder::byText(sort) || keyed == sort)) {
        pass = 0;
        return;
    }
    if (where.isAnywhere() && !KwicOrder::byText(sort)) {
        applied = where;
        rowsAnywhere();
        keys.clear();
        keyed = KwicOrder::Running;
        count();
        arrange();
        pass = 0;
        return;
    }
    pass = 1;
    nextRows.clear();
    nextKeys.clear();
    nextHit = 0;
}

// An order by text needs a key for each row, so it starts a pass unless the keys at hand were made
// for it. Other orders apply at once, or in finish() when a pass is under way.
void Concordance::setOrder(KwicOrder::Order order)
{
    join();
    sort = order;
    if (KwicOrder::byText(sort) && keyed != sort) {
        setPosition(where);
        if (pass == 0) {
            pass = 1;
            nextRows.clear();
            nextKeys.clear();
            nextHit = 0;
        }
        return;
    }
    if (pass == 0)
        arrange();
}

void Concordance::narrow(const QList<int> &poets)
{
    join();
    narrowed = poets;
    // The counts still cover all poets, as count() does not look at narrowed.
    arrange();
}

bool Concordance::step()
{
    if (pass == 0)
        return true;
    const std::optional<QList<QPair<int, QString>>> texts = hits.texts(pass);
    if (!texts) {
        // pass has not moved, so another call asks for the same part again.
        message = hits.error();
        return false;
    }
    const QString w = word();
    const bool keyed = KwicOrder::byText(sort);
    for (const auto &[id, text] : *texts) {
        // The hits of the part, in id order as the texts are.
        while (nextHit < found.size() && found.at(nextHit).id < id)
            ++nextHit;
        // A text without a hit is passed over. With hits 3 and 8 and texts 3, 5 and 8, text 5
        // moves nextHit on to 8 and is skipped, and text 8 then matches. nextHit carries over to
        // the next part.
        if (nextHit >= found.size() || found.at(nextHit).id != id)
            continue;
        for (const Occurrences::Found &o : Occurrences::at(text, w, where)) {
            nextRows.append({int(nextHit), o.ordinal});
            if (keyed)
                nextKeys << (sort == KwicOrder::After
                                 ? KwicContext::afterKey(text, o.start, int(w.size()))
                                 : KwicContext::beforeKey(text, o.start));
        }
    }
    // With 3 parts, the third call makes pass 4 and finishes.
    if (++pass > hits.parts())
        finish();
    return true;
}

// Rows, keys and the position they were made for change together, before count() and arrange()
// read them.
void Concordance::finish()
{
    pass = 0;
    all = nextRows;
    keys = nextKeys;
    keyed = KwicOrder::byText(sort) ? sort : KwicOrder::Running;
    applied = where;
    nextRows.clear();
    nextKeys.clear();
    count();
    arrange();
}

int Concordance::idAt(int row) const
{
    if (row < 0 || row >= shown.size())
        return 0;
    // From the place on view to the row in all, to its hit in found, to the poem's id.
    return found.at(all.at(shown.at(row)).hit).id;
}

int Concordance::poetAt(int row) const
{
    if (row < 0 || row >= shown.size())
        return -1;
    return poetOfHit.at(all.at(shown.at(row)).hit);
}

QList<KwicRow> Concordance::rows(int from, int count)
{
    QList<KwicRow> result;
    // The range is cut to the rows there are: from 1180, 50 rows of 1200 end at 1199.
    const int to = std::min(rowCount(), from + count);
    QList<int> missing;
    for (int r = std::max(0, from); r < to; ++r) {
        const int id = idAt(r);
        if (!stored.contains(id) && !missing.contains(id))
            missing << id;
    }
    if (stored.size() + missing.size() > keptPoems)
        stored.clear();
    if (!missing.isEmpty()) {
        // A statement with a value for each: a few hundred at most.
        for (qsizetype i = 0; i < missing.size(); i += 500)
            for (const PoemSearch::Row &row : search.rows(missing.mid(i, 500)))
                stored.insert(row.id, row);
    }
    const QString w = word();
    for (int r = std::max(0, from); r < to; ++r) {
        const Row &row = all.at(shown.at(r));
        const int id = found.at(row.hit).id;
        const PoemSearch::Row poem = stored.value(id);
        // A row holds no offset, only which occurrence it is, so its context is worked out from
        // the text each time.
        const KwicContext::Parts parts = KwicContext::ofOrdinal(poem.text, w, row.ordinal);
        result.append({id, row.ordinal, parts.before, parts.word, parts.after, poem.poet,
                       poem.dynasty, poem.title});
    }
    return result;
}

QList<KwicRow> Concordance::allRows()
{
    QList<KwicRow> result;
    // In blocks, so that the texts of all rows are not asked for at once: 1200 rows are read as
    // 500, 500 and 200.
    for (int from = 0; from < rowCount(); from += 500)
        result << rows(from, 500);
    return result;
}
