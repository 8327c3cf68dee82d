#include "reader/ReaderCore.h"

#include "db/CatalogueSummary.h"
#include "db/CollectionFacts.h"
#include "db/SqlAction.h"
#include "db/StoreQueries.h"
#include "reader/CatalogueList.h"
#include "text/PoemText.h"

#include <algorithm>
#include <optional>

namespace {

quint32 randomSeed()
{
    if (qEnvironmentVariableIsSet("LUMO_RANDOM_SEED"))
        return quint32(qEnvironmentVariableIntValue("LUMO_RANDOM_SEED"));
    return QRandomGenerator::system()->generate();
}

} // namespace

// What a command may have changed before one of its statements went unanswered.
struct ReaderCore::Snapshot
{
    State state;
    CatalogueList::Saved dynasties;
    CatalogueList::Saved poets;
    CatalogueList::Saved poems;
};

// One command, from the start of its slot until it returns; a slot that another one calls
// joins the running command. A failed query is no empty answer: when the server left a
// statement unanswered, the rest of the command was not sent, and the reader is put back
// as the command found it. Either that or a failed write is reported when the command ends.
class ReaderCore::Action
{
public:
    explicit Action(ReaderCore *owner) : core(owner)
    {
        if (!sql.outermost())
            return;
        before = core->snapshot();
        core->failure.clear();
    }

    ~Action()
    {
        if (!before)
            return;
        QString message = core->failure;
        if (!SqlAction::answered()) {
            core->restore(*before);
            if (message.isEmpty())
                message = ReaderCore::noAnswer();
        }
        if (!message.isEmpty())
            emit core->databaseError(message);
        else if (SqlAction::anyAnswered())
            emit core->databaseAnswered();
    }

    Action(const Action &) = delete;
    Action &operator=(const Action &) = delete;

private:
    SqlAction sql;
    ReaderCore *core;
    std::optional<Snapshot> before;
};

// The one way into a command: every public command's body runs here, so that none runs
// without its Action.
template<typename Body>
void ReaderCore::run(Body &&body)
{
    const Action action(this);
    body();
}

ReaderCore::ReaderCore(QObject *parent) : ReaderCore(StoreQueries::indexed(), parent) { }

ReaderCore::ReaderCore(const StoreQueries &statements, QObject *parent)
    : QObject(parent), queries(statements), catalogue(statements), historyStore(statements),
      bookmarkStore(statements), dynastyList(new CatalogueList(this)),
      poetList(new CatalogueList(this)), poemList(new CatalogueList(this)), random(randomSeed())
{
    // The sizes come all at once, one statement per list; the first clauses a block of
    // positions at a time, as the list is shown.
    dynastyList->setExtrasSource(
        [this](int, int) { return sizesOf(*dynastyList, catalogue.dynastySizes()); });
    // Where the import packed them, one row gives a whole list's at once.
    poetList->setExtrasSource([this](int, int) {
        const QString dynasty = poetList->parents().value(0);
        const Reply<CatalogueList::ExtrasBlock> packed =
            packedOf(*poetList, catalogue.poetListExtras(dynasty));
        if (packed || !packed.answered())
            return packed;
        return sizesOf(*poetList, catalogue.poetSizes(dynasty));
    });
    poemList->setExtrasSource([this](int first, int count) {
        // A closed box shows one entry: its few openings cost less than the packed row,
        // which the popup or the filter reads when it walks the whole list.
        if (first > 0 || count < poemList->count())
            return openings(first, count);
        const QStringList parents = poemList->parents();
        const Reply<CatalogueList::ExtrasBlock> packed =
            packedOf(*poemList, catalogue.poemListExtras(parents.value(0), parents.value(1)));
        if (packed || !packed.answered())
            return packed;
        return openings(first, count);
    });
}

Reply<CatalogueList::ExtrasBlock> ReaderCore::packedOf(const CatalogueList &list,
                                                       const Reply<Catalogue::ListExtras> &packed)
{
    if (!packed.answered())
        return {};
    const int n = list.count();
    // Packed for another list than the one filled (never, with one import's tables): read
    // as before.
    if (!packed || (packed->poems.size() != n && packed->openings.size() != n))
        return Reply<CatalogueList::ExtrasBlock>::none();
    const bool normalized = packed->normalized.size() == n
        && (packed->openings.isEmpty() || packed->normalizedOpenings.size() == n);
    CatalogueList::ExtrasBlock block{0, CatalogueList::Extras(n)};
    for (int i = 0; i < n; ++i) {
        CatalogueList::Extra &e = block.extras[i];
        if (!packed->poems.isEmpty()) {
            e.poets = 1;
            e.poems = packed->poems.at(i);
        }
        if (!packed->openings.isEmpty())
            e.opening = packed->openings.at(i);
        if (normalized) {
            e.normalizedKnown = true;
            e.normalized = packed->normalized.at(i);
            if (!packed->normalizedOpenings.isEmpty())
                e.normalizedOpening = packed->normalizedOpenings.at(i);
        }
    }
    return block;
}

Reply<CatalogueList::ExtrasBlock> ReaderCore::sizesOf(const CatalogueList &list,
                                                      const Reply<Catalogue::Sizes> &sizes)
{
    if (!sizes.answered())
        return {};
    CatalogueList::ExtrasBlock block;
    block.extras.reserve(list.count());
    for (int i = 0; i < list.count(); ++i) {
        const auto it = sizes->constFind(list.codeAt(i));
        block.extras << (it == sizes->cend()
                             ? CatalogueList::Extra()
                             : CatalogueList::Extra{it->poets, it->poems, QString()});
    }
    return block;
}

// Where one poet's list holds a title more than once, the first clause of each such poem.
Reply<CatalogueList::ExtrasBlock> ReaderCore::openings(int first, int count) const
{
    const int end = std::min(poemList->count(), first + count);
    QStringList codes;
    for (int i = first; i < end; ++i) {
        if (poemList->repeated(i))
            codes << poemList->codeAt(i);
    }
    CatalogueList::ExtrasBlock block{first, CatalogueList::Extras(std::max(0, end - first))};
    if (codes.isEmpty())
        return block;
    const QStringList parents = poemList->parents();
    const Reply<QHash<QString, QString>> texts =
        catalogue.openings(parents.value(0), parents.value(1), codes);
    if (!texts.answered())
        return {};
    for (int i = first; i < end; ++i) {
        if (poemList->repeated(i))
            block.extras[i - first].opening =
                PoemText::firstClause(texts->value(poemList->codeAt(i)));
    }
    return block;
}

ReaderCore::~ReaderCore() = default;

QString ReaderCore::noAnswer()
{
    return tr("数据库没有回应，请稍后再试。");
}

QString ReaderCore::text(Pane pane) const
{
    switch (pane) {
    case Pane::Poem:
        return state.poemStored;
    case Pane::Notes:
        return state.memoStored;
    case Pane::Biography:
        return state.poetStored;
    }
    return QString();
}

ShownPoem ReaderCore::poem() const
{
    return {state.wanted,
            poemList->currentText(),
            poetList->currentText(),
            dynastyList->currentText(),
            state.poemStored,
            state.memoStored,
            state.poetStored,
            state.anthologiesStored,
            state.marked};
}

void ReaderCore::setText(Pane pane, const QString &text)
{
    switch (pane) {
    case Pane::Poem:
        state.poemStored = text;
        break;
    case Pane::Notes:
        state.memoStored = text;
        break;
    case Pane::Biography:
        state.poetStored = text;
        break;
    }
    emit textShown(pane, text);
}

void ReaderCore::setMarks(const QStringList &words, int occurrence)
{
    if (words == state.marked && occurrence == state.markedPlace)
        return;
    state.marked = words;
    state.markedPlace = words.isEmpty() ? -1 : occurrence;
    emit marksChanged(state.marked);
}

// ---- A command that failed ------------------------------------------------------------

ReaderCore::Snapshot ReaderCore::snapshot() const
{
    return {state, dynastyList->save(), poetList->save(), poemList->save()};
}

void ReaderCore::restore(const Snapshot &before)
{
    const bool marksMoved = state.marked != before.state.marked;
    state = before.state;
    fromUser = false;
    dynastyList->restore(before.dynasties);
    poetList->restore(before.poets);
    poemList->restore(before.poems);
    dynastyList->makeCurrent(state.dynastyPos);
    poetList->makeCurrent(state.poetPos);
    poemList->makeCurrent(state.poemPos);
    for (const Pane pane : {Pane::Poem, Pane::Notes, Pane::Biography})
        emit textShown(pane, text(pane));
    if (marksMoved)
        emit marksChanged(state.marked);

    // Each report follows an answer: a command that failed half-way may have reported
    // some of what it found, so what the reader shows again is reported again.
    if (SqlAction::anyAnswered()) {
        emit poemCount(state.poemTotal);
        emit poetCount(poetList->currentText(), state.poetPoemTotal);
        emit poemIndex(state.poemId);
        record();
        emit historyPrevEnabled(state.historyId != -1 && state.historyId > state.minHistoryId);
        emit historyNextEnabled(state.historyId != -1 && state.historyId < state.maxHistoryId);
    }
}

void ReaderCore::writeFailed(const QString &message)
{
    failure = message;
}

// ---- Catalogue and display -------------------------------------------------------------

void ReaderCore::initialize()
{
    run([&] {
        catalogue.refresh();
        loadNotes();
        loadHistory();
        loadDynasties();
        loadPoets();
        loadPoems();
        loadPoetText();
        loadPoemText();
        showPoem();
        bookmark();
    });
}

void ReaderCore::showPoem()
{
    catalogue.refresh();
    const int p = dynastyList->find(state.wanted.dynastyNo);
    if (p >= 0) {
        dynastyList->makeCurrent(p);
        selectDynasty(p);
    }
    const int q = poetList->find(state.wanted.poetNo);
    if (q >= 0) {
        poetList->makeCurrent(q);
        selectPoet(q);
    }
    const int r = poemList->find(state.wanted.poemNo);
    if (r >= 0) {
        poemList->makeCurrent(r);
        selectPoem(r);
    }
    countPoems();
    record();
}

PoemKey ReaderCore::selectedKey()
{
    return {dynastyList->code(state.dynastyPos), poetList->code(state.poetPos),
            poemList->code(state.poemPos)};
}

void ReaderCore::setWanted(const PoemKey &key)
{
    state.wanted = key;
}

// Whatever brings a poem on show, the record commands follow it: a choice in a list
// here, every other path through showPoem.
void ReaderCore::dynastyActivated(int index)
{
    run([&] {
        dynastyList->makeCurrent(index);
        catalogue.refresh();
        fromUser = true;
        selectDynasty(index);
        record();
    });
}

void ReaderCore::poetActivated(int index)
{
    run([&] {
        poetList->makeCurrent(index);
        catalogue.refresh();
        fromUser = true;
        selectPoet(index);
        record();
    });
}

void ReaderCore::poemActivated(int index)
{
    run([&] {
        poemList->makeCurrent(index);
        fromUser = true;
        selectPoem(index);
        record();
    });
}

void ReaderCore::selectDynasty(int index)
{
    state.poetPos = -1;
    state.poemPos = -1;
    state.dynastyPos = index;
    loadPoets();
    state.wanted.dynastyNo = dynastyList->code(index);
    int p;
    if (fromUser) {
        fromUser = false;
        p = poetList->currentPosition();
    } else {
        p = poetList->find(state.wanted.poetNo);
    }
    poetList->makeCurrent(p);
    selectPoet(p);
}

void ReaderCore::selectPoet(int index)
{
    state.poemPos = -1;
    state.poetPos = index;
    loadPoems();
    loadPoetText();
    state.wanted.poetNo = poetList->code(index);
    int q;
    if (fromUser) {
        fromUser = false;
        q = poemList->currentPosition();
    } else {
        q = poemList->find(state.wanted.poemNo);
    }
    poemList->makeCurrent(q);
    selectPoem(q);
    countPoetPoems();
}

void ReaderCore::selectPoem(int index)
{
    state.poemPos = index;
    loadPoemText();
    state.wanted.poemNo = poemList->code(index);
    if (fromUser) {
        fromUser = false;
        addHistory();
    }
    queryPoemId();
}

void ReaderCore::loadDynasties()
{
    const Reply<Catalogue::Entries> dynasties = catalogue.dynasties();
    if (dynasties.answered())
        dynastyList->fill(*dynasties);
}

void ReaderCore::loadPoets()
{
    const QString dynasty = dynastyList->code(state.dynastyPos);
    poetList->refill(catalogue.version(), {dynasty}, [&] { return catalogue.poets(dynasty); });
}

void ReaderCore::loadPoems()
{
    const QString dynasty = dynastyList->code(state.dynastyPos);
    const QString poet = poetList->code(state.poetPos);
    poemList->refill(catalogue.version(), {dynasty, poet},
                     [&] { return catalogue.poems(dynasty, poet); });
}

void ReaderCore::loadPoetText()
{
    const QString dynasty = dynastyList->code(state.dynastyPos);
    const Reply<QString> content = catalogue.biography(dynasty, poetList->code(state.poetPos));
    if (!content.answered())
        return;
    if (content) {
        setText(Pane::Biography, *content);
        return;
    }
    // A book is not a poet: it has a template of its own, which no statement reads.
    if (CollectionFacts::isBook(poetList->currentText())) {
        setText(Pane::Biography, CollectionFacts::bookBiography(poetList->currentText()));
        return;
    }
    // 不詳 is no one's name: the template would make it one.
    if (CollectionFacts::isAnonymous(poetList->currentText())) {
        setText(Pane::Biography, CollectionFacts::anonymousBiography());
        return;
    }
    const Reply<QString> blank = catalogue.biographyTemplate();
    if (!blank.answered())
        return;
    // The name as stored; the whole text is converted for display.
    setText(Pane::Biography,
            blank ? CollectionFacts::biographyFrom(*blank, poetList->currentText()) : QString());
}

void ReaderCore::loadPoemText()
{
    // Whatever path shows a poem comes here: the marks of a search go.
    setMarks({});
    const Reply<Catalogue::Text> text = catalogue.poemText(selectedKey());
    if (!text.answered())
        return;
    const Reply<AnthologyTexts> anthologies =
        text ? catalogue.anthologyTexts(selectedKey()) : Reply<AnthologyTexts>::none();
    if (!anthologies.answered())
        return;
    const Reply<RepeatedPoems> repeats =
        text ? catalogue.repeats(selectedKey()) : Reply<RepeatedPoems>::none();
    if (!repeats.answered())
        return;
    // Only a poem that has one costs a statement.
    const PoemKey key = selectedKey();
    const Reply<QString> note =
        text && isNoted(key) ? noteStore.text(key) : Reply<QString>(QString());
    if (!note.answered())
        return;
    state.noteStored = note.value_or({});
    // Given before the notes, which the view shows with them.
    state.anthologiesStored = anthologies.value_or({});
    state.repeatsStored = repeats.value_or({});
    setText(Pane::Poem, text ? text->content : QString());
    setText(Pane::Notes, text ? text->memo : QString());
}

QString ReaderCore::keyText(const PoemKey &key)
{
    return key.dynastyNo + QChar(0x1f) + key.poetNo + QChar(0x1f) + key.poemNo;
}

bool ReaderCore::isNoted(const PoemKey &key) const
{
    return notedKeys.contains(keyText(key));
}

void ReaderCore::loadNotes()
{
    const Reply<QList<NoteStore::Noted>> noted = noteStore.annotated();
    if (!noted.answered())
        return;
    notedIds.clear();
    notedKeys.clear();
    for (const NoteStore::Noted &n : noted.value_or({})) {
        notedIds.insert(n.id);
        notedKeys.insert(keyText(n.key));
    }
}

QList<CatalogueSelections::Selection> ReaderCore::selections()
{
    QList<CatalogueSelections::Selection> found;
    run([&] { found = CatalogueSelections::read().value_or({}); });
    return found;
}

bool ReaderCore::writeNote(const QString &text, QString *reason)
{
    bool saved = false;
    run([&] {
        // The poem selected in the lists, as a bookmark is.
        const PoemKey key = selectedKey();
        if (key.poemNo.isEmpty() && key.poetNo.isEmpty()) {
            if (reason)
                *reason = tr("没有选中作品。");
            return;
        }
        QString why;
        if (!noteStore.write(key, text, &why)) {
            if (why.isEmpty())
                why = noAnswer();
            if (reason)
                *reason = why;
            writeFailed(tr("批注未能保存：%1").arg(why));
            return;
        }
        saved = true;
        const bool kept = !text.trimmed().isEmpty();
        state.noteStored = kept ? text : QString();
        if (kept) {
            notedKeys.insert(keyText(key));
            if (state.poemId > 0)
                notedIds.insert(state.poemId);
        } else {
            notedKeys.remove(keyText(key));
            notedIds.remove(state.poemId);
        }
        // The notes pane shows it under the notes.
        emit textShown(Pane::Notes, state.memoStored);
        emit notesChanged();
    });
    return saved;
}

// ---- Counts and position ---------------------------------------------------------------

void ReaderCore::countPoems()
{
    const Reply<Catalogue::Totals> totals = catalogue.totals();
    if (!totals.answered())
        return;
    const Catalogue::Totals t = totals.value_or(Catalogue::Totals{});
    state.poemTotal = t.count;
    state.minPoemId = t.minId;
    state.maxPoemId = t.maxId;
    emit poemCount(state.poemTotal);
}

void ReaderCore::countPoetPoems()
{
    const QString dynasty = dynastyList->code(state.dynastyPos);
    const Reply<int> count = catalogue.poetPoemCount(dynasty, poetList->code(state.poetPos));
    if (!count.answered())
        return;
    state.poetPoemTotal = count.value_or(0);
    emit poetCount(poetList->currentText(), state.poetPoemTotal);
}

void ReaderCore::queryPoemId()
{
    const Reply<int> id = catalogue.poemId(selectedKey());
    if (!id.answered())
        return;
    state.poemId = id.value_or(0);
    emit poemIndex(state.poemId);
}

// ---- Record navigation -----------------------------------------------------------------

// The one path of record navigation, the history and the bookmarks to a poem: it becomes
// the wanted one, and the lists select it through the same chain as the user's choices.
void ReaderCore::showKey(const PoemKey &key)
{
    setWanted(key);
    showPoem();
}

void ReaderCore::takeTarget(const Reply<Catalogue::Target> &target)
{
    if (!target)
        return;
    state.poemId = target->id;
    showKey(target->key);
}

void ReaderCore::record()
{
    run([&] {
        // After a statement left unanswered nothing has moved; restore() reports what must
        // be.
        if (!SqlAction::answered())
            return;
        emit recordFirstEnabled(state.poemId != state.minPoemId);
        emit recordPrevEnabled(state.poemId > state.minPoemId);
        emit recordLastEnabled(state.poemId != state.maxPoemId);
        emit recordNextEnabled(state.poemId < state.maxPoemId);
    });
}

void ReaderCore::recordFirst()
{
    run([&] { takeTarget(catalogue.at(state.minPoemId)); });
}

void ReaderCore::recordLast()
{
    run([&] { takeTarget(catalogue.at(state.maxPoemId)); });
}

void ReaderCore::recordPrev()
{
    run([&] {
        if (state.poemId == 0 || state.minPoemId == 0 || state.poemId <= state.minPoemId)
            return;
        // With no smaller id in the catalogue the poem on show is shown again.
        const Reply<Catalogue::Target> t = catalogue.before(state.poemId);
        takeTarget(t || !t.answered() ? t : catalogue.at(state.poemId));
    });
}

void ReaderCore::recordNext()
{
    run([&] {
        if (state.poemId == 0 || state.maxPoemId == 0 || state.poemId >= state.maxPoemId)
            return;
        const Reply<Catalogue::Target> t = catalogue.after(state.poemId);
        takeTarget(t || !t.answered() ? t : catalogue.at(state.poemId));
    });
}

void ReaderCore::recordRandom()
{
    run([&] {
        if (state.maxPoemId <= 0)
            return;
        // One draw from 1 to the largest id; a gap in the ids changes nothing.
        const int candidate = int(random.bounded(quint32(state.maxPoemId))) + 1;
        takeTarget(catalogue.at(candidate));
    });
}

void ReaderCore::recordNumberChosen(int number)
{
    run([&] { takeTarget(catalogue.at(number)); });
}

// ---- Reading history -------------------------------------------------------------------

void ReaderCore::setHistoryNone()
{
    state.historyId = -1;
    state.historyTime = QDateTime();
    emit historyPrevEnabled(false);
    emit historyNextEnabled(false);
}

void ReaderCore::loadHistory()
{
    run([&] {
        const Reply<HistoryStore::Entry> newest = historyStore.newest();
        if (!newest.answered())
            return;
        if (newest) {
            setWanted(newest->key);
            state.historyTime = newest->time;
            state.historyId = newest->id;
        } else {
            setWanted(CollectionFacts::firstPoem());
            state.historyTime = QDateTime();
            state.historyId = -1;
        }
        history();
    });
}

void ReaderCore::addHistory()
{
    run([&] {
        const PoemKey selected = selectedKey();
        const Reply<HistoryStore::Entry> newest = historyStore.newest();
        if (!newest.answered())
            return;
        if (newest && newest->key == selected) {
            history();
            return;
        }
        setWanted(selected);
        // The new entry is known by its own id: several picks can share one second.
        const HistoryStore::Entry added = historyStore.add(selected);
        if (added.id < 0) {
            // The place in the history stays where it was.
            writeFailed(tr("阅读记录未能保存，请稍后再试。"));
            return;
        }
        state.historyId = added.id;
        state.historyTime = added.time;
        history();
    });
}

void ReaderCore::history()
{
    run([&] {
        const Reply<HistoryStore::Bounds> bounds = historyStore.bounds();
        if (!bounds.answered())
            return;
        if (!bounds) {
            state.minHistoryId = -1;
            state.maxHistoryId = -1;
            setHistoryNone();
            return;
        }
        state.minHistoryId = bounds->minId;
        state.maxHistoryId = bounds->maxId;
        if (state.historyId == -1) {
            setHistoryNone();
            return;
        }
        const Reply<bool> known = historyStore.contains(state.historyId, state.historyTime);
        if (!known.answered())
            return;
        if (!known.value_or(false)) {
            setHistoryNone();
            return;
        }
        emit historyPrevEnabled(state.historyId > state.minHistoryId);
        emit historyNextEnabled(state.historyId < state.maxHistoryId);
    });
}

void ReaderCore::takeHistoryEntry(const HistoryStore::Entry &entry)
{
    state.historyId = entry.id;
    state.historyTime = entry.time;
    showKey(entry.key);
    history();
}

void ReaderCore::historyPrev()
{
    run([&] {
        if (state.historyId == -1 || state.minHistoryId == -1
            || state.historyId <= state.minHistoryId)
            return;
        if (const Reply<HistoryStore::Entry> entry = historyStore.before(state.historyId))
            takeHistoryEntry(*entry);
    });
}

void ReaderCore::historyNext()
{
    run([&] {
        if (state.historyId == -1 || state.maxHistoryId == -1
            || state.historyId >= state.maxHistoryId)
            return;
        if (const Reply<HistoryStore::Entry> entry = historyStore.after(state.historyId))
            takeHistoryEntry(*entry);
    });
}

void ReaderCore::clearHistory()
{
    run([&] {
        // Read first, so that the clear can be undone: no question is asked.
        const Reply<QList<HistoryStore::Entry>> entries = historyStore.all();
        if (!historyStore.clear()) {
            writeFailed(tr("阅读记录未能清除，请稍后再试。"));
            return;
        }
        clearedHistory = entries.value_or({});
        clearedHistoryId = state.historyId;
        clearedHistoryTime = state.historyTime;
        state.minHistoryId = -1;
        state.maxHistoryId = -1;
        setHistoryNone();
        if (!clearedHistory.isEmpty())
            emit historyCleared();
    });
}

void ReaderCore::undoClearHistory()
{
    run([&] {
        if (clearedHistory.isEmpty())
            return;
        if (!historyStore.restore(clearedHistory)) {
            writeFailed(tr("阅读记录未能恢复，请稍后再试。"));
            return;
        }
        clearedHistory.clear();
        // A poem read since the clear keeps its place; otherwise the place is as it was.
        if (state.historyId == -1) {
            state.historyId = clearedHistoryId;
            state.historyTime = clearedHistoryTime;
        }
        history();
    });
}

QList<HistoryStore::Listed> ReaderCore::historyList()
{
    QList<HistoryStore::Listed> rows;
    run([&] { rows = historyStore.listed().value_or({}); });
    return rows;
}

void ReaderCore::showHistoryEntry(int id)
{
    run([&] {
        if (const Reply<HistoryStore::Entry> entry = historyStore.at(id))
            takeHistoryEntry(*entry);
    });
}

// ---- Bookmarks -------------------------------------------------------------------------

void ReaderCore::bookmark()
{
    run([&] {
        const Reply<QList<BookmarkStore::Row>> rows = bookmarkStore.list();
        if (!rows.answered())
            return;
        // A repeated title is told apart by its first clause, as in the lists.
        Reply<QHash<QString, QString>> openings = QHash<QString, QString>();
        if (!rows->isEmpty())
            openings = bookmarkStore.repeatedOpenings(CatalogueSummary::openingLength);
        if (!openings.answered())
            return;
        bookmarks.clear();
        for (const BookmarkStore::Row &row : *rows) {
            const QString text =
                row.dynasty + QLatin1Char('-') + row.poet + QLatin1Char('-') + row.caption;
            Bookmark bm(row.key.dynastyNo, row.key.poetNo, row.key.poemNo, text);
            bm.opening = PoemText::firstClause(openings->value(BookmarkStore::keyText(row.key)));
            bookmarks.append(bm);
        }
        emit bookmarkChanged(bookmarks);
    });
}

void ReaderCore::addBookmark()
{
    run([&] {
        // The poem selected in the lists, not the wanted Poem key.
        const PoemKey key = selectedKey();
        const BookmarkStore::Added added = bookmarkStore.add(key);
        if (added == BookmarkStore::Added::Failed) {
            writeFailed(tr("书签未能保存，请稍后再试。"));
            return;
        }
        const bool already = added == BookmarkStore::Added::Already;
        // A poem bookmarked already changes no list, unless another reader of the database
        // bookmarked it since the list was read: then the list is read again.
        if (!already || !listed(key))
            bookmark();
        if (SqlAction::answered())
            emit bookmarkAdded(bookmarkOf(key), already);
    });
}

Bookmark ReaderCore::bookmarkOf(const PoemKey &key) const
{
    for (const Bookmark &b : bookmarks) {
        if (b.dynastyNo == key.dynastyNo && b.poetNo == key.poetNo && b.poemNo == key.poemNo)
            return b;
    }
    // Added by another reader since the list was read: its text is made as the list's is.
    const QString text = dynastyList->currentText() + QLatin1Char('-') + poetList->currentText()
        + QLatin1Char('-') + poemList->currentText();
    return Bookmark(key.dynastyNo, key.poetNo, key.poemNo, text);
}

bool ReaderCore::listed(const PoemKey &key) const
{
    return std::any_of(bookmarks.cbegin(), bookmarks.cend(), [&](const Bookmark &b) {
        return PoemKey{b.dynastyNo, b.poetNo, b.poemNo} == key;
    });
}

void ReaderCore::deleteBookmarks(const BookmarkList &checked)
{
    run([&] {
        for (const Bookmark &b : checked) {
            if (!bookmarkStore.remove({b.dynastyNo, b.poetNo, b.poemNo}))
                writeFailed(tr("书签未能删除，请稍后再试。"));
        }
        bookmark();
    });
}

void ReaderCore::clearBookmark()
{
    run([&] {
        // Read first, so that the clear can be undone: no question is asked.
        const Reply<QList<BookmarkStore::Kept>> rows = bookmarkStore.kept();
        const bool cleared = bookmarkStore.clear();
        if (!cleared)
            writeFailed(tr("书签未能删除，请稍后再试。"));
        else
            clearedBookmarks = rows.value_or({});
        bookmark();
        if (cleared && !clearedBookmarks.isEmpty() && SqlAction::answered())
            emit bookmarksCleared();
    });
}

void ReaderCore::undoClearBookmarks()
{
    run([&] {
        if (clearedBookmarks.isEmpty())
            return;
        if (!bookmarkStore.restore(clearedBookmarks)) {
            writeFailed(tr("书签未能恢复，请稍后再试。"));
            return;
        }
        clearedBookmarks.clear();
        bookmark();
    });
}

void ReaderCore::selectBookmark(const Bookmark &bm)
{
    run([&] {
        if (bookmarks.contains(bm))
            showKey({bm.dynastyNo, bm.poetNo, bm.poemNo});
    });
}

// ---- Search ----------------------------------------------------------------------------

void ReaderCore::showFound(int id, const QStringList &words, int occurrence)
{
    run([&] {
        const Reply<Catalogue::Target> t = catalogue.at(id);
        if (!t)
            return;
        // The one path to a poem, then the history entry that a choice in the lists makes.
        takeTarget(t);
        addHistory();
        if (SqlAction::answered())
            setMarks(words, occurrence);
    });
}

void ReaderCore::choosePoet(const QString &dynastyNo, const QString &poetNo)
{
    run([&] {
        catalogue.refresh();
        const int d = dynastyList->find(dynastyNo);
        if (d < 0)
            return;
        if (d != state.dynastyPos)
            dynastyActivated(d);
        const int p = poetList->find(poetNo);
        if (p >= 0 && SqlAction::answered())
            poetActivated(p);
    });
}
