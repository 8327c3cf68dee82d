#include "search/SearchOrder.h"

#include "db/OtherReadings.h"
#include "search/SearchIndex.h"
#include "text/SearchText.h"

#include <QHash>

#include <algorithm>

namespace {

// The first of the lines (normalized) that holds a word, or -1.
qsizetype lineWithWord(const QStringList &normalized, const QStringList &words)
{
    for (qsizetype i = 0; i < normalized.size(); ++i)
        if (std::any_of(words.cbegin(), words.cend(),
                        [&](const QString &w) { return normalized.at(i).contains(w); }))
            return i;
    return -1;
}

} // namespace

SearchOrder::SearchOrder(const QStringList &words, const QString &connectionName)
    : wanted(words), connection(connectionName), searcher(connectionName)
{
}

bool SearchOrder::start()
{
    inNotes.clear();
    notesRead = false;
    notesGiven = 0;
    return searcher.start(wanted);
}

void SearchOrder::readNotes()
{
    if (notesRead)
        return;
    notesRead = true;
    // A few notes beside 300,000 poems: one statement, scanned here.
    inNotes = NoteStore(connection).find(searcher.words()).value_or({});
    // A poem is listed once: one the index finds for its own words is not listed again for
    // its note, nor counted twice.
    QList<int> noted;
    for (const NoteStore::Found &f : std::as_const(inNotes))
        noted << f.id;
    const QList<int> found = searcher.indexHits(noted);
    inNotes.removeIf([&](const NoteStore::Found &f) { return found.contains(f.id); });
}

bool SearchOrder::countStep()
{
    // The notes come after every hit of the index: they are read with the count, behind
    // the first rows, not before them.
    readNotes();
    return searcher.countStep();
}

bool SearchOrder::atEnd() const
{
    return searcher.atEnd() && notesRead && notesGiven >= inNotes.size();
}

std::optional<int> SearchOrder::count() const
{
    const std::optional<int> found = searcher.count();
    if (!found || !notesRead)
        return std::nullopt;
    return *found + int(inNotes.size());
}

QList<SearchSource::Entry> SearchOrder::noteEntries(int count)
{
    readNotes();
    const QList<NoteStore::Found> some = inNotes.mid(notesGiven, count);
    QList<int> ids;
    for (const NoteStore::Found &f : some)
        ids << f.id;
    const QList<PoemSearch::Row> stored = searcher.rows(ids);
    if (!searcher.error().isEmpty())
        return {};
    QHash<int, PoemSearch::Row> byId;
    for (const PoemSearch::Row &r : stored)
        byId.insert(r.id, r);
    const QStringList words = searcher.words();
    QList<Entry> page;
    for (const NoteStore::Found &f : some) {
        ++notesGiven;
        const auto row = byId.constFind(f.id);
        if (row == byId.constEnd())
            continue;
        Entry entry;
        entry.id = f.id;
        // A group of its own, after the index's hits, none of which it is.
        entry.cursor = QByteArrayLiteral("note:") + QByteArray::number(f.id);
        entry.title = row->title;
        entry.poet = row->poet;
        entry.dynasty = row->dynasty;
        entry.anthologies = row->anthologyNames;
        const QStringList lines = f.note.split(QLatin1Char('\n'));
        entry.line =
            lines
                .value(std::max<qsizetype>(0, lineWithWord(SearchText::normalizeAll(lines), words)))
                .trimmed();
        entry.inNote = true;
        page.append(entry);
    }
    return page;
}

bool SearchOrder::isStale() const
{
    if (searcher.version().isEmpty())
        return false;
    const Reply<SearchIndex::Info> live = SearchIndex::info(connection);
    return live && live->version != searcher.version();
}

QList<SearchSource::Entry> SearchOrder::next(int count, bool quick)
{
    if (searcher.atEnd())
        return noteEntries(count);
    const QList<PoemSearch::Hit> hits = searcher.next(count, quick);
    const QStringList words = searcher.words();
    QList<int> ids, inAnthologies;
    for (const PoemSearch::Hit &h : hits) {
        ids << h.id;
        if (PoemSearch::inAnthologyAlone(h, words))
            inAnthologies << h.id;
    }
    const QList<PoemSearch::Row> stored = searcher.rows(ids, inAnthologies);
    QHash<int, PoemSearch::Row> byId;
    for (const PoemSearch::Row &r : stored)
        byId.insert(r.id, r);
    QList<Entry> page;
    for (const PoemSearch::Hit &h : hits) {
        if (!byId.contains(h.id))
            continue;
        const PoemSearch::Row row = byId.value(h.id);
        Entry entry;
        entry.id = h.id;
        // The group first: a poem is listed once a search, in the first group that holds it.
        entry.cursor = QByteArray::number(int(h.group)) + ':' + QByteArray::number(h.id);
        entry.title = row.title;
        entry.poet = row.poet;
        entry.dynasty = row.dynasty;
        entry.anthologies = row.anthologyNames;
        entry.repeats = row.repeats;
        // The first line that holds a word, found in the index's normalized text, which
        // keeps the stored text's lines; the first line when the words are elsewhere.
        const QStringList lines = row.text.split(QLatin1Char('\n'));
        entry.line =
            lines
                .value(std::max<qsizetype>(0, lineWithWord(h.text.split(QLatin1Char('\n')), words)))
                .trimmed();
        if (PoemSearch::inAnthologyAlone(h, words)) {
            // The other readings lie line after line in the index as they are stored.
            const QList<OtherReadings::Line> other =
                OtherReadings::lines(row.text, row.anthologies);
            const qsizetype at = lineWithWord(h.anthology.split(QLatin1Char('\n')), words);
            if (at >= 0 && at < other.size()) {
                entry.line = other.at(at).text.trimmed();
                entry.source = other.at(at).source;
            }
        }
        page.append(entry);
    }
    // The last of the index's hits given: the notes' follow them, and say whether there
    // is more.
    if (searcher.atEnd())
        readNotes();
    return page;
}
