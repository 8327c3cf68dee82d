#include "import/Importer.h"

#include "db/DbSettings.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "import/AnthologyMatcher.h"
#include "import/CodeAssigner.h"
#include "import/CollectionCodes.h"
#include "import/CollectionFolder.h"
#include "import/DiskSpace.h"
#include "import/ImportData.h"
#include "import/KeptCodes.h"
#include "import/PackageReader.h"
#include "import/Progress.h"
#include "import/RepeatFinder.h"
#include "import/SearchIndexBuilder.h"
#include "import/TableLoader.h"
#include "setup/CollectionsConfig.h"
#include "text/ChineseConverter.h"
#include "text/Prominence.h"
#include "text/SearchText.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One progress bar for writers on several threads: the sum of their steps, out of the sum
// of their totals, known before either starts, so that the total never grows.
class ProgressSum
{
public:
    ProgressSum(Progress *sink, qint64 first, qint64 second) : progress(sink)
    {
        parts[0] = {0, first};
        parts[1] = {0, second};
    }

    // The function returned refers to this object, which must outlive its use.
    std::function<void(qint64, qint64)> part(int index)
    {
        return [this, index](qint64 done, qint64 total) {
            // Held over update() too, so that the two writers' threads do not call it at once.
            std::lock_guard<std::mutex> lock(mutex);
            // A reported total below the known one is ignored, so the end of the bar cannot move
            // back.
            parts[index] = {done, std::max(total, parts[index].second)};
            qint64 allDone = 0, allTotal = 0;
            for (const auto &p : parts) {
                allDone += p.first;
                allTotal += p.second;
            }
            if (progress)
                progress->update(allDone, allTotal);
        };
    }

private:
    Progress *progress;
    std::mutex mutex;
    QPair<qint64, qint64> parts[2];
};

QList<SearchIndexBuilder::Poem> searchPoems(const ImportData &data)
{
    QList<SearchIndexBuilder::Poem> poems;
    poems.reserve(data.poems.size());
    for (const ImportData::Poem &p : data.poems)
        poems.append(
            {p.id, p.caption, p.poet, p.content, p.anthologyTexts, Prominence::ofMemo(p.memo)});
    return poems;
}

// What the reading tables will hold, in bytes.
qint64 textBytes(const ImportData &data)
{
    qint64 bytes = 0;
    for (const ImportData::Poem &p : data.poems)
        bytes += DiskSpace::utf8Size(p.dynasty) + DiskSpace::utf8Size(p.poet)
            + DiskSpace::utf8Size(p.caption) + DiskSpace::utf8Size(p.content)
            + DiskSpace::utf8Size(p.memo);
    for (const ImportData::Poet &p : data.poets)
        bytes += DiskSpace::utf8Size(p.content);
    return bytes;
}

// glibc gives each thread that allocates an arena of its own and keeps what is freed there
// for that thread: the parsing threads' arenas held some 300 MB of freed JSON and texts
// through the writing. A few arenas shared cost the threads nothing measurable.
void fewerArenas()
{
#ifdef __GLIBC__
    static const bool once = [] { return mallopt(M_ARENA_MAX, 8) == 1; }();
    Q_UNUSED(once);
#endif
}

// Hands what a phase freed back to the system before the next one allocates its own: the
// parsing threads' JSON and the matching's indexes otherwise stay mapped in the arenas,
// fragmented, and the memos and the rows come on top of them.
void returnFreed()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Sets the message only on failure; run() relies on that to tell this failure from one of
// prepare() or fit().
bool normalizationAvailable(QString *message)
{
    if (SearchText::isAvailable())
        return true;
    *message = QCoreApplication::translate(
                   "Importer", "OpenCC's t2s.json cannot be loaded (%1); install opencc.")
                   .arg(SearchText::unavailableReason());
    return false;
}

} // namespace

int Importer::run(const QString &packageFolder, Progress *progress)
{
    fewerArenas();
    result = Summary();
    message.clear();
    const QString unchanged = tr("The database is unchanged.");
    QElapsedTimer clock;
    clock.start();

    ChineseConverter converter;
    if (!converter.isValid()) {
        message =
            tr("OpenCC's s2t.json cannot be loaded (%1); install opencc.").arg(converter.error())
            + QLatin1Char('\n') + unchanged;
        return 1;
    }

    // The import lock first: a second import stops here, before it reads anything.
    TableLoader loader;
    if (!loader.open(DbSettings::forImporter(settingsFile))) {
        message = loader.error() + QLatin1Char('\n') + unchanged;
        return 1;
    }

    ImportData data;
    KeptCodes kept(TableLoader::connectionName);
    QList<CollectionCodes::Kept> keptRecord;
    {
        PackageReader reader;
        if (progress) {
            progress->start(tr("Reading"), tr("files"));
            reader.progress = [progress](int done, int total, qint64 poems) {
                progress->update(done, total, tr("%1 poems").arg(poems));
            };
        }
        const bool read = reader.read(packageFolder);
        if (progress)
            progress->finish();
        if (!read) {
            message = reader.error() + QLatin1Char('\n') + unchanged;
            return 1;
        }
        returnFreed();
        const QList<Anthology::Loose> loose =
            AnthologyMatcher::apply(reader.anthologies, reader.collections, converter);
        QStringList anthologyNames;
        for (const Anthology &a : std::as_const(reader.anthologies)) {
            anthologyNames << a.tag;
            result.anthologies.insert(
                a.tag,
                QStringLiteral("%1/%2/%3").arg(a.matched).arg(a.loaded).arg(a.entries.size()));
        }
        result.loosePoems = int(loose.size());
        returnFreed();
        CodeAssigner assigner;
        if (!assigner.assign(reader.collections, converter, reader.strains, anthologyNames, data,
                             loose)) {
            message = assigner.error() + QLatin1Char('\n') + unchanged;
            return 1;
        }
        result.skipped = reader.skipped;
        // The reader's own collections, after the package: no key of the package moves.
        QList<CollectionFolder> collections;
        for (const QString &folder : CollectionsConfig::folders()) {
            CollectionFolder c;
            if (!c.read(folder)) {
                message = c.error() + QLatin1Char('\n') + unchanged;
                return 1;
            }
            for (auto it = c.skipped.cbegin(); it != c.skipped.cend(); ++it)
                result.skipped[it.key()] += it.value();
            collections << c;
        }
        CollectionCodes codes;
        if (!kept.read() || !codes.assign(collections, kept.codes(), data)) {
            message = (kept.error().isEmpty() ? codes.error() : kept.error()) + QLatin1Char('\n')
                + unchanged;
            return 1;
        }
        keptRecord = codes.record();
        result.collections = int(collections.size());
        result.collectionPoems = codes.poems();
    }
    returnFreed();
    result.readMs = clock.restart();
    result.poems = data.poems.size();
    result.poets = data.poetCount;
    result.biographies = int(data.poets.size()) - 1; // the template is not one
    result.memos = data.memoCount;
    result.anthologyTexts = data.anthologyTextCount;
    result.mergedSongPoets = data.mergedSongPoets;

    // The search index is written beside the reading tables, on connections of its own,
    // while they are: the import ends when both are in.
    SearchIndexBuilder search(TableLoader::connectionName);
    // What a run that crashed left staged (reading tables, index sets) takes room this one
    // needs: dropped before the room is measured, and counted as room.
    if (!search.dropOld()) {
        message = search.error() + QLatin1Char('\n') + unchanged;
        return 1;
    }
    if (!loader.prepare()) {
        message = loader.error() + QLatin1Char('\n') + unchanged;
        return 1;
    }
    // A disk that fills half-way would crash the server: room first, where it can be seen.
    const QString shortage =
        DiskSpace::shortage(TableLoader::connectionName, DiskSpace::importNeed(textBytes(data)));
    if (!shortage.isEmpty()) {
        message = shortage + QLatin1Char('\n') + unchanged;
        loader.discard();
        return 1;
    }
    ProgressSum sum(progress, TableLoader::steps(data),
                    SearchIndexBuilder::steps(data.poems.size()));
    if (progress) {
        progress->start(tr("Writing"), tr("rows"));
        loader.progress = sum.part(0);
        search.progress = sum.part(1);
    }
    bool loaded = normalizationAvailable(&message) && search.prepare() && loader.fit(data);
    if (loaded) {
        const QList<SearchIndexBuilder::Poem> poems = searchPoems(data);
        // 重出 from the texts as the index normalizes them, each by its own part's thread.
        std::vector<quint64> textKeys(size_t(poems.size()), 0);
        search.normalizedText = [&textKeys](qsizetype i, const QString &normalized) {
            textKeys[size_t(i)] = RepeatFinder::keyOf(normalized);
        };
        bool indexed = false;
        std::thread indexing([&] { indexed = search.load(poems, loader.version()); });
        loaded = loader.load(data);
        indexing.join();
        search.normalizedText = nullptr;
        if (loaded && indexed) {
            data.repeats = RepeatFinder::find(data.poems, textKeys);
            loaded = loader.loadRepeats(data);
        }
        if (loaded && !indexed) {
            message = search.error();
            loaded = false;
        } else if (!loaded) {
            message = loader.error();
        } else if (!kept.write(keptRecord)) {
            message = kept.error();
            loaded = false;
        }
    } else if (message.isEmpty()) {
        message = loader.error().isEmpty() ? search.error() : loader.error();
    }
    result.cut = loader.cut();
    result.repeatPoems = int(data.repeats.size());
    {
        QSet<int> groups;
        for (const ImportData::Repeat &r : std::as_const(data.repeats))
            groups.insert(r.group);
        result.repeatGroups = int(groups.size());
    }
    if (progress)
        progress->finish();
    if (!loaded) {
        message += QLatin1Char('\n') + unchanged;
        loader.discard();
        search.discard();
        kept.discard();
        return 1;
    }
    const bool swapped =
        search.check() && kept.check() && loader.swap([&](const QStringList &existing) {
            return search.renames(existing) + kept.renames(existing);
        });
    if (!swapped) {
        // RENAME TABLE swaps all or nothing; only the clean-up after it can fail late.
        message = !loader.error().isEmpty() ? loader.error()
            : !search.error().isEmpty()     ? search.error()
                                            : kept.error();
        if (!loader.swapped()) {
            message += QLatin1Char('\n') + unchanged;
            search.discard();
            kept.discard();
        }
        loader.discard();
        return 1;
    }
    if (!search.dropOld()) {
        message = search.error();
        return 1;
    }
    if (!kept.dropOld()) {
        message = kept.error();
        return 1;
    }
    result.leftOver = search.leftOver();
    result.loadMs = clock.elapsed();
    return 0;
}

int Importer::rebuildSearch(Progress *progress)
{
    fewerArenas();
    result = Summary();
    message.clear();
    const QString unchanged = tr("The search index is unchanged.");
    QElapsedTimer clock;
    clock.start();
    if (!normalizationAvailable(&message))
        return 1;
    // The import lock: an import and a rebuild at once would drop each other's tables.
    TableLoader loader;
    if (!loader.open(DbSettings::forImporter(settingsFile))) {
        message = loader.error() + QLatin1Char('\n') + unchanged;
        return 1;
    }
    const QString on = TableLoader::connectionName;
    // A database filled by other means may lack the anthologies' table.
    QString schemaError;
    if (!Schema::createReading(on, &schemaError)) {
        message =
            tr("cannot create the tables: %1").arg(schemaError) + QLatin1Char('\n') + unchanged;
        return 1;
    }
    // The anthologies' texts, by poem.
    QSqlQuery q = Sql::run(QStringLiteral("SELECT t.id, a.source, a.title, a.content FROM "
                                          "anthology_text a JOIN tsc t USING (dynastyno, poetno, "
                                          "poemno) ORDER BY t.id, a.seq"),
                           {}, on);
    const auto unread = [&](const QSqlQuery &failed) {
        message = tr("cannot read the reading tables: %1").arg(failed.lastError().text())
            + QLatin1Char('\n') + unchanged;
        return 1;
    };
    if (q.lastError().isValid())
        return unread(q);
    QHash<int, AnthologyTexts> anthologies;
    while (q.next())
        anthologies[q.value(0).toInt()].append(
            {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    // Every poem of the catalogue; one without a text row is found by its title and poet.
    // Its prominence is read from its memo, as the import worked it out.
    q = Sql::run(
        QStringLiteral("SELECT t.id, t.caption, t.poet, COALESCE(p.content, ''), "
                       "COALESCE(p.memo, '') FROM tsc t "
                       "LEFT JOIN poem p ON p.dynastyno = t.dynastyno AND p.poetno = t.poetno "
                       "AND p.poemno = t.poemno ORDER BY t.id"),
        {}, on);
    if (q.lastError().isValid())
        return unread(q);
    QList<SearchIndexBuilder::Poem> poems;
    while (q.next()) {
        poems.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), anthologies.value(q.value(0).toInt()),
                      Prominence::ofMemo(q.value(4).toString())});
    }
    q = Sql::run(QStringLiteral("SELECT version FROM catalogue_info LIMIT 1"), {}, on);
    // A catalogue without the import's stamp gets one of the index's own.
    const QString version = !q.lastError().isValid() && q.next()
        ? q.value(0).toString()
        : QUuid::createUuid().toString(QUuid::WithoutBraces);
    result.readMs = clock.restart();
    result.poems = poems.size();
    qint64 indexed = 0;
    for (const SearchIndexBuilder::Poem &p : std::as_const(poems))
        indexed += DiskSpace::utf8Size(p.title) + DiskSpace::utf8Size(p.poet)
            + DiskSpace::utf8Size(p.text);
    SearchIndexBuilder search(on);
    // The index sets a run that crashed left take room: dropped before it is measured.
    if (!search.dropOld()) {
        message = search.error() + QLatin1Char('\n') + unchanged;
        return 1;
    }
    const QString shortage = DiskSpace::shortage(on, DiskSpace::rebuildNeed(indexed));
    if (!shortage.isEmpty()) {
        message = shortage + QLatin1Char('\n') + unchanged;
        return 1;
    }

    if (progress) {
        progress->start(tr("Indexing"), tr("steps"));
        search.progress = [progress](qint64 done, qint64 total) { progress->update(done, total); };
    }
    const bool built = search.prepare() && search.load(poems, version);
    if (progress)
        progress->finish();
    if (!built) {
        message = search.error() + QLatin1Char('\n') + unchanged;
        search.discard();
        return 1;
    }
    if (!search.swap()) {
        message = search.error();
        return 1;
    }
    result.leftOver = search.leftOver();
    result.loadMs = clock.elapsed();
    return 0;
}

QString Importer::summaryText() const
{
    QString s;
    s += tr("Imported %1 poems by %2 poets (%3 Song poets of 诗 and 词 joined), "
            "%4 biographies, %5 memos.\n")
             .arg(result.poems)
             .arg(result.poets)
             .arg(result.mergedSongPoets)
             .arg(result.biographies)
             .arg(result.memos);
    QStringList tags;
    for (auto it = result.anthologies.cbegin(); it != result.anthologies.cend(); ++it)
        tags << QStringLiteral("%1 %2").arg(it.key(), it.value());
    if (!tags.isEmpty())
        s += tr("Anthology poems (found in the corpora/found nowhere/in all): %1; %2 poems of "
                "their own loaded, %3 anthology texts kept beside the corpus texts.\n")
                 .arg(tags.join(QStringLiteral(", ")))
                 .arg(result.loosePoems)
                 .arg(result.anthologyTexts);
    if (result.repeatGroups > 0)
        s += tr("%1 texts carried more than once under another title or poet (重出), "
                "%2 poems in all.\n")
                 .arg(result.repeatGroups)
                 .arg(result.repeatPoems);
    if (result.collections > 0)
        s += tr("%1 poems of %2 collections of the reader's own, after the package's.\n")
                 .arg(result.collectionPoems)
                 .arg(result.collections);
    int skipped = 0;
    QStringList why;
    for (auto it = result.skipped.cbegin(); it != result.skipped.cend(); ++it) {
        skipped += it.value();
        why << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    }
    s += skipped == 0
        ? tr("No records skipped.\n")
        : tr("Skipped %1 records: %2.\n").arg(skipped).arg(why.join(QStringLiteral(", ")));
    QStringList columns;
    for (auto it = result.cut.cbegin(); it != result.cut.cend(); ++it)
        columns << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    if (!columns.isEmpty())
        s += tr("Texts cut to fit their columns: %1.\n").arg(columns.join(QStringLiteral(", ")));
    s += leftOverText();
    s += tr("Read in %1 s, written in %2 s.\n")
             .arg(result.readMs / 1000.0, 0, 'f', 1)
             .arg(result.loadMs / 1000.0, 0, 'f', 1);
    return s;
}

// Empty when nothing was left over, so summaryText() can append it without a test.
QString Importer::leftOverText() const
{
    if (result.leftOver.isEmpty())
        return QString();
    return tr("Tables of an older search index that could not be dropped, left for the next "
              "build (the new index does not use them):\n  %1\n")
        .arg(result.leftOver.join(QStringLiteral("\n  ")));
}
