#include "import/Importer.h"

#include "db/DbSettings.h"
#include "import/AnthologyMatcher.h"
#include "import/CodeAssigner.h"
#include "import/ImportData.h"
#include "import/PackageReader.h"
#include "import/Progress.h"
#include "import/TableLoader.h"
#include "text/ChineseConverter.h"

#include <QElapsedTimer>

int Importer::run(const QString &packageFolder, Progress *progress)
{
    result = Summary();
    const QString unchanged = tr("The database is unchanged.");
    QElapsedTimer clock;
    clock.start();

    ChineseConverter converter;
    if (!converter.isValid()) {
        message = tr("OpenCC's s2t.json cannot be loaded (%1); install opencc.").arg(converter.error())
                  + QLatin1Char('\n') + unchanged;
        return 1;
    }

    // The import lock first: a second import stops here, before it reads anything.
    TableLoader loader;
    if (!loader.open(DbSettings::load())) {
        message = loader.error() + QLatin1Char('\n') + unchanged;
        return 1;
    }

    ImportData data;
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
        AnthologyMatcher::apply(reader.anthologies, reader.collections, converter);
        QStringList anthologyNames;
        for (const Anthology &a : std::as_const(reader.anthologies)) {
            anthologyNames << a.tag;
            result.anthologies.insert(a.tag, QStringLiteral("%1/%2").arg(a.matched).arg(a.entries.size()));
        }
        CodeAssigner assigner;
        if (!assigner.assign(reader.collections, converter, reader.strains, anthologyNames, data)) {
            message = assigner.error() + QLatin1Char('\n') + unchanged;
            return 1;
        }
        result.skipped = reader.skipped;
    }
    result.readMs = clock.restart();
    result.poems = data.poems.size();
    result.poets = data.poetCount;
    result.biographies = int(data.poets.size()) - 1; // the template is not one
    result.memos = data.memoCount;
    result.mergedSongPoets = data.mergedSongPoets;

    if (progress) {
        progress->start(tr("Writing"), tr("rows"));
        loader.progress = [progress](qint64 done, qint64 total) { progress->update(done, total); };
    }
    const bool loaded = loader.prepare() && loader.fit(data) && loader.load(data);
    result.cut = loader.cut();
    if (progress)
        progress->finish();
    if (!loaded) {
        message = loader.error() + QLatin1Char('\n') + unchanged;
        loader.discard();
        return 1;
    }
    if (!loader.swap()) {
        // RENAME TABLE swaps all or nothing; only the clean-up after it can fail late.
        message = loader.error();
        if (!loader.swapped())
            message += QLatin1Char('\n') + unchanged;
        loader.discard();
        return 1;
    }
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
        s += tr("Anthology poems found in the corpora: %1.\n").arg(tags.join(QStringLiteral(", ")));
    int skipped = 0;
    QStringList why;
    for (auto it = result.skipped.cbegin(); it != result.skipped.cend(); ++it) {
        skipped += it.value();
        why << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    }
    s += skipped == 0 ? tr("No records skipped.\n")
                      : tr("Skipped %1 records: %2.\n").arg(skipped).arg(why.join(QStringLiteral(", ")));
    QStringList columns;
    for (auto it = result.cut.cbegin(); it != result.cut.cend(); ++it)
        columns << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    if (!columns.isEmpty())
        s += tr("Texts cut to fit their columns: %1.\n").arg(columns.join(QStringLiteral(", ")));
    s += tr("Read in %1 s, written in %2 s.\n").arg(result.readMs / 1000.0, 0, 'f', 1).arg(result.loadMs / 1000.0, 0, 'f', 1);
    return s;
}
