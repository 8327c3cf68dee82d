/*
 * Turns a package folder into corpora, anthologies and tonal patterns in memory. Two constant
 * tables describe the files, and jobsFor() picks these from a list of paths and fixes their order.
 * read() holds the manifest's list against those tables and the disk, parses the files on a thread
 * pool with runJob(), and merges the results in job order once the threads are done. manifestOf()
 * goes through the same jobsFor(), so the list it makes names the files that read() will ask for.
 * Order matters throughout, since a shift in the poems shifts the codes given after them.
 */
#include "import/PackageReader.h"

#include "import/PackageManifest.h"
#include "import/TextCleaner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Where each corpus lives in dist/ and how its records read.
struct CorpusSpec
{
    const char *name;
    const char *dynastyno;
    const char *dynasty;
    // Finer than dynastyno: the two Song corpora share E but have the groups E诗 and E词, which
    // AnthologySpec::groups refers to.
    const char *group;
    const char *folder;
    const char *pattern; // file name pattern, numbered files sorted by number
    const char *fixedAuthor; // for the corpora whose records name no author
    // Full paths under dist/, unlike `pattern`, which is matched within `folder`. jobsFor() passes
    // over one that the list of files lacks.
    QList<const char *> biographyFiles;
};

const QList<CorpusSpec> &corpora()
{
    // The position in this list is what Job::target holds, and read() builds `collections` in the
    // same order. Moving an entry therefore changes the reading order as well.
    static const QList<CorpusSpec> list{
        // 诗经 has no authors: the book stands for its poet, so 关雎 is A/0001/0000.
        {"诗经", "A", "先秦", "A", "shijing", "shijing.json", "诗经", {}},
        {"楚辞", "A", "先秦", "A", "chuci", "chuci.json", nullptr, {}},
        {"曹操诗集", "B", "汉魏", "B", "caocaoshiji", "caocao.json", "曹操", {}},
        {"全唐诗",
         "C",
         "唐",
         "C",
         "quantangshi",
         "poet.tang.*.json",
         nullptr,
         {"quantangshi/authors.tang.json"}},
        {"唐诗补录", "C", "唐", "C", "quantangshi", "唐诗补录.json", nullptr, {}},
        {"花间集", "D", "五代", "D", "wudaishici/huajianji", "huajianji-*-juan.json", nullptr, {}},
        {"南唐二主词",
         "D",
         "五代",
         "D",
         "wudaishici/nantang",
         "poetrys.json",
         nullptr,
         {"wudaishici/nantang/authors.json"}},
        // 诗 and 词 are separate corpora: the same person is spelt in two scripts.
        {"全宋诗",
         "E",
         "宋",
         "E诗",
         "quantangshi",
         "poet.song.*.json",
         nullptr,
         {"quantangshi/authors.song.json"}},
        {"宋词",
         "E",
         "宋",
         "E词",
         "songci",
         "ci.song.*.json",
         nullptr,
         {"songci/author.song.json"}},
        {"元曲", "F", "元", "F", "yuanqu", "yuanqu.json", nullptr, {}},
        {"纳兰性德词", "G", "清", "G", "nalanxingde", "纳兰性德诗集.json", nullptr, {}},
    };
    return list;
}

// Decides both how runJob() parses a file and where read() puts the result. The flat anthologies
// are plain lists with a "title" in each poem; the nested ones hold groups and keep the title
// under "chapter".
enum class Kind { Poems, Biographies, Strains, FlatAnthology, NestedAnthology };

// The anthologies: their poems are matched to the corpus poems (AnthologyMatcher).
struct AnthologySpec
{
    const char *tag;
    // Values of CorpusSpec::group. One group can span several corpora: C takes in both 全唐诗 and
    // 唐诗补录.
    QStringList groups;
    struct File
    {
        const char *path;
        Kind kind;
        const char *source; // how the reader is told where a text comes from
    };
    // Several files may feed one anthology; their entries are appended in this order, and `source`
    // tells them apart.
    QList<File> files;
};

const QList<AnthologySpec> &anthologySpecs()
{
    static const QList<AnthologySpec> list{
        {"唐诗三百首",
         {QStringLiteral("C")},
         {{"quantangshi/唐诗三百首.json", Kind::FlatAnthology, "唐诗三百首（全唐诗本）"},
          {"mengxue/tangshisanbaishou.json", Kind::NestedAnthology, "唐诗三百首（蒙学本）"}}},
        {"宋词三百首",
         {QStringLiteral("E词")},
         {{"songci/宋词三百首.json", Kind::FlatAnthology, "宋词三百首"}}},
        {"水墨唐诗",
         {QStringLiteral("C")},
         {{"shuimotangshi/shuimotangshi.json", Kind::FlatAnthology, "水墨唐诗"}}},
        {"千家诗",
         {QStringLiteral("C"), QStringLiteral("E诗")},
         {{"mengxue/qianjiashi.json", Kind::NestedAnthology, "千家诗"}}},
    };
    return list;
}

// One file to read. jobsFor() leaves `path` and `manifest` unset, and read() fills them in before
// a thread sees the job; manifestOf() needs neither and works from `shown`.
struct Job
{
    QString shown; // path under dist/, for messages
    Kind kind;
    int target; // collection or anthology index
    QString path;
    QString source; // an anthology file's name for the reader
    // The list that gives the file's size and SHA-256; none while the list is made.
    const PackageManifest *manifest = nullptr;
};

// What one job hands back. Only the lists that belong to its kind are filled, and once `error` is
// set read() uses none of them.
struct JobResult
{
    QString error;
    QList<SourcePoem> poems;
    QList<QPair<QString, QString>> pairs; // biographies or strains
    QList<Anthology::Entry> entries;
    QMap<QString, int> skipped;
};

QString text(const QJsonObject &o, const char *key)
{
    // A missing key, a null and a number all come back as an empty string, so callers need to test
    // only for emptiness.
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

QStringList paragraphsOf(const QJsonObject &o)
{
    // The corpora name their text differently. The first key that yields strings wins, so a record
    // with an empty "paragraphs" and a filled "content" is read from "content".
    for (const char *key : {"paragraphs", "content", "para"}) {
        const QStringList p = TextCleaner::strings(o.value(QLatin1String(key)));
        if (!p.isEmpty())
            return p;
    }
    return {};
}

void readPoems(const QJsonArray &records, const CorpusSpec &spec, JobResult &r)
{
    const QString corpus = QString::fromUtf8(spec.name);
    for (const QJsonValue &value : records) {
        if (!value.isObject()) {
            // Skipped records are counted by reason, not treated as errors; read() adds the counts
            // of all files together.
            ++r.skipped[PackageReader::tr("not a record")];
            continue;
        }
        const QJsonObject o = value.toObject();
        SourcePoem p;
        // A fixed author overrides whatever the record itself says, so the "no author" skip below
        // can only strike corpora without one.
        p.author =
            spec.fixedAuthor ? QString::fromUtf8(spec.fixedAuthor) : text(o, "author").trimmed();
        if (p.author.isEmpty()) {
            ++r.skipped[PackageReader::tr("no author")];
            continue;
        }
        const QStringList paragraphs = paragraphsOf(o);
        p.content = TextCleaner::content(paragraphs);
        if (p.content.isEmpty()) {
            ++r.skipped[PackageReader::tr("no text")];
            continue;
        }
        // first() needs at least one paragraph. The check above provides for that as long as
        // content() gives empty text for an empty list.
        p.firstLine = paragraphs.first();
        p.rhythmic = text(o, "rhythmic").trimmed();
        // The tune name stands in only when there is no "title" key at all; a title that is
        // present but empty stays empty. entryOf() differs here and falls back in both cases.
        p.title =
            TextCleaner::title(o.contains(QLatin1String("title")) ? text(o, "title") : p.rhythmic);
        const QString chapter = text(o, "chapter").trimmed();
        const QString section = text(o, "section").trimmed();
        // Both parts are joined with a dot, so 国风 and 周南 give 国风·周南; with only one of them, that
        // one stands alone without the dot.
        p.chapter = chapter.isEmpty() ? section
            : section.isEmpty()       ? chapter
                                      : chapter + QStringLiteral("·") + section;
        p.notes = TextCleaner::strings(o.value(QLatin1String("notes")));
        p.tags = TextCleaner::strings(o.value(QLatin1String("tags")));
        p.sourceId = text(o, "id");
        p.corpus = corpus;
        r.poems << p;
    }
}

void readPairs(const QJsonArray &records, const char *key, const char *otherKey, JobResult &r)
{
    for (const QJsonValue &value : records) {
        // Something other than an object turns into an empty one here, and is dropped below for
        // want of a key.
        const QJsonObject o = value.toObject();
        QString first = text(o, key);
        QString second = text(o, otherKey);
        // text() gives nothing for an array, so a value stored as a list of lines is joined here
        // into one text.
        if (second.isEmpty() && value.toObject().value(QLatin1String(otherKey)).isArray())
            second = TextCleaner::strings(o.value(QLatin1String(otherKey))).join(QLatin1Char('\n'));
        // Incomplete pairs are dropped without being counted in `skipped`. runJob() depends on
        // this when it runs the same records through twice with different keys.
        if (first.isEmpty() || second.trimmed().isEmpty())
            continue;
        r.pairs << qMakePair(first, second);
    }
}

Anthology::Entry entryOf(const QJsonObject &o, const char *titleKey)
{
    Anthology::Entry e;
    // 千家诗 writes "（唐）孟浩然".
    static const QRegularExpression era(QStringLiteral("^[（(]([^）)]*)[）)]"));
    const QString author = text(o, "author").trimmed();
    // "（唐）孟浩然" gives the era 唐 and the author 孟浩然. Without a leading bracket the era stays empty
    // and the author is kept whole.
    const QRegularExpressionMatch m = era.match(author);
    e.era = m.hasMatch() ? m.captured(1).trimmed() : QString();
    e.author = QString(author).remove(era).trimmed();
    e.title = text(o, titleKey);
    if (e.title.isEmpty())
        e.title = text(o, "rhythmic");
    const QStringList p = paragraphsOf(o);
    e.firstLine = p.isEmpty() ? QString() : p.first();
    e.content = TextCleaner::content(p);
    e.tags = TextCleaner::strings(o.value(QLatin1String("tags")));
    e.prologue = text(o, "prologue").trimmed();
    return e;
}

// 蒙学's anthologies nest their poems in groups: {content: [{type, content: [poem]}]}.
void readNested(const QJsonValue &node, JobResult &r)
{
    if (node.isArray()) {
        for (const QJsonValue &v : node.toArray())
            readNested(v, r);
        return;
    }
    const QJsonObject o = node.toObject();
    // The first element alone decides: an object there makes this node a group to descend into. A
    // poem whose "content" is a list of strings is thus not mistaken for a group.
    if (o.value(QLatin1String("content")).isArray()
        && !o.value(QLatin1String("content")).toArray().isEmpty()
        && o.value(QLatin1String("content")).toArray().first().isObject()) {
        readNested(o.value(QLatin1String("content")), r);
        return;
    }
    // A node with neither a group below it nor "paragraphs" adds nothing and raises no error;
    // runJob() objects only if the whole file yields no entry.
    if (o.contains(QLatin1String("paragraphs")))
        r.entries << entryOf(o, "chapter");
}

// Runs on a pool thread, so it works only on its job, its own result and the constant tables, and
// leaves the reader's members to read(). Failures travel back in the result's `error`.
JobResult runJob(const Job &job)
{
    JobResult r;
    QFile file(job.path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = PackageReader::tr("%1: cannot read: %2").arg(job.shown, file.errorString());
        return r;
    }
    // The whole file stays in memory, because the manifest check at the end needs the raw bytes as
    // well as the parsed document.
    const QByteArray bytes = file.readAll();
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        r.error = PackageReader::tr("%1: malformed JSON at byte %2: %3")
                      .arg(job.shown)
                      .arg(parse.offset)
                      .arg(parse.errorString());
        return r;
    }
    // A file of the wrong shape, or one that holds nothing, would drop a corpus or its
    // biographies without a word, and shift the codes after it.
    const auto fail = [&](const QString &what) {
        // Only records the message. Each caller then leaves the switch, and the set error also
        // keeps the manifest check from running.
        r.error = job.shown + QStringLiteral(": ") + what;
    };
    switch (job.kind) {
    case Kind::Poems:
        if (!doc.isArray()) {
            fail(PackageReader::tr("not a list of poems"));
            break;
        }
        readPoems(doc.array(), corpora().at(job.target), r);
        if (r.poems.isEmpty())
            fail(PackageReader::tr("holds no poems"));
        break;
    case Kind::Biographies: {
        if (!doc.isArray()) {
            fail(PackageReader::tr("not a list of biographies"));
            break;
        }
        const QJsonArray a = doc.array();
        // The Song 词 authors file says "description", the others "desc".
        readPairs(a, "name", "desc", r);
        // A record with only one of the two keys is picked up by one pass. One with both gives two
        // pairs, and read() keeps both texts if they differ.
        readPairs(a, "name", "description", r);
        if (r.pairs.isEmpty())
            fail(PackageReader::tr("holds no biographies"));
        break;
    }
    case Kind::Strains:
        if (!doc.isArray()) {
            fail(PackageReader::tr("not a list of tonal patterns"));
            break;
        }
        readPairs(doc.array(), "id", "strains", r);
        if (r.pairs.isEmpty())
            fail(PackageReader::tr("holds no tonal patterns"));
        break;
    case Kind::FlatAnthology:
        if (!doc.isArray()) {
            fail(PackageReader::tr("not a list of poems"));
            break;
        }
        // Items that are not objects are passed over here without being counted, unlike in
        // readPoems().
        for (const QJsonValue &v : doc.array())
            if (v.isObject())
                r.entries << entryOf(v.toObject(), "title");
        if (r.entries.isEmpty())
            fail(PackageReader::tr("holds no poems"));
        break;
    case Kind::NestedAnthology:
        if (!doc.isObject() || !doc.object().value(QLatin1String("content")).isArray()) {
            fail(PackageReader::tr("not an anthology (an object with a content list)"));
            break;
        }
        readNested(doc.object().value(QLatin1String("content")), r);
        if (r.entries.isEmpty())
            fail(PackageReader::tr("holds no poems"));
        break;
    }
    // Of the expected shape, and still perhaps a record short.
    if (r.error.isEmpty() && job.manifest)
        r.error = job.manifest->mismatch(job.shown, bytes);
    return r;
}

int numberIn(const QString &name)
{
    // Takes the first run of digits, and byNumber() passes whole paths. A digit in a corpus's
    // folder name would therefore be taken for the file's number.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = digits.match(name);
    return m.hasMatch() ? m.captured().toInt() : -1;
}

// By the number in the name (poet.tang.0, poet.tang.1000, ... poet.tang.57000); names
// without a number after the numbered ones.
QStringList byNumber(QStringList names)
{
    // Compared as text, poet.tang.10000 would come before poet.tang.2000; as numbers, 2000 comes
    // first. Falling back on the name for equal numbers leaves no ties, so the order does not
    // depend on how the names came in.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int na = numberIn(a), nb = numberIn(b);
        // Exactly one of the two has no number. The answer is true when that is b, which puts the
        // numbered name in front.
        if ((na < 0) != (nb < 0))
            return nb < 0;
        if (na != nb)
            return na < nb;
        return a < b;
    });
    return names;
}

// The files among `files` (paths under dist/) that the import reads, in reading order:
// each corpus's numbered files, then its biographies; the anthologies; the tonal patterns.
QList<Job> jobsFor(const QStringList &files)
{
    QHash<QString, QStringList> byFolder;
    for (const QString &f : files) {
        const qsizetype slash = f.lastIndexOf(QLatin1Char('/'));
        // Grouped by exact folder, so a pattern never reaches into subfolders. A path without a
        // slash goes under the empty folder name.
        byFolder[slash < 0 ? QString() : f.left(slash)] << f.mid(slash + 1);
    }
    const auto matching = [&](const QString &folder, const QString &pattern) {
        // The pattern has to fit the whole file name. Case is ignored in the name, but the folder
        // must agree exactly.
        const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
        QStringList names;
        for (const QString &n : byFolder.value(folder))
            if (wildcard.match(n).hasMatch())
                names << folder + QLatin1Char('/') + n;
        return byNumber(names);
    };
    QList<Job> jobs;
    const QList<CorpusSpec> &specs = corpora();
    for (int i = 0; i < specs.size(); ++i) {
        const CorpusSpec &s = specs.at(i);
        // One corpus can have many files, and the job order becomes the order of its poems in
        // read().
        for (const QString &f : matching(QString::fromUtf8(s.folder), QString::fromUtf8(s.pattern)))
            jobs << Job{f, Kind::Poems, i, {}, {}};
        for (const char *b : s.biographyFiles)
            if (files.contains(QString::fromUtf8(b)))
                jobs << Job{QString::fromUtf8(b), Kind::Biographies, i, {}, {}};
    }
    for (int i = 0; i < anthologySpecs().size(); ++i)
        for (const auto &f : anthologySpecs().at(i).files)
            if (files.contains(QString::fromUtf8(f.path)))
                jobs << Job{QString::fromUtf8(f.path), f.kind, i, {}, QString::fromUtf8(f.source)};
    // The target 0 has no meaning for tonal patterns: read() puts them all into one map, whichever
    // file they come from.
    for (const QString &f : matching(QStringLiteral("strains/json"), QStringLiteral("*.json")))
        jobs << Job{f, Kind::Strains, 0, {}, {}};
    return jobs;
}

// Each corpus has files: without them the list is not one of this package.
QString corpusWithoutFiles(const QList<Job> &jobs)
{
    // Only poem files count. Missing biographies, anthologies or tonal patterns go unnoticed here;
    // the caller gets the folder and pattern of the first corpus without a file, such as
    // shijing/shijing.json, or an empty string.
    QSet<int> found;
    for (const Job &j : jobs)
        if (j.kind == Kind::Poems)
            found.insert(j.target);
    for (int i = 0; i < corpora().size(); ++i)
        if (!found.contains(i))
            return QString::fromUtf8(corpora().at(i).folder) + QLatin1Char('/')
                + QString::fromUtf8(corpora().at(i).pattern);
    return QString();
}

} // namespace

// Makes the list of a package as it stands on disk: name and version come from described(), the
// rest from hashing each file that the import would read. It gives nullopt with the reason in
// `error` as soon as one file cannot be opened.
std::optional<PackageManifest> PackageReader::manifestOf(const QString &folder, QString *error)
{
    std::optional<PackageManifest> m = PackageManifest::described(folder, error);
    if (!m)
        return std::nullopt;
    const QDir dist(QDir(QFileInfo(folder).absoluteFilePath()).filePath(QStringLiteral("dist")));
    QStringList all;
    QDirIterator it(dist.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << dist.relativeFilePath(it.next());
    // The directory walk comes in no fixed order and includes files the import has no use for.
    // jobsFor() sorts the first out and leaves the second behind.
    const QList<Job> jobs = jobsFor(all);
    const QString missing = corpusWithoutFiles(jobs);
    if (!missing.isEmpty()) {
        *error = tr("%1 is not the chinese-poetry package (no %2)").arg(folder, missing);
        return std::nullopt;
    }
    for (const Job &j : jobs) {
        QFile file(dist.filePath(j.shown));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = tr("%1: cannot read: %2").arg(j.shown, file.errorString());
            return std::nullopt;
        }
        // Stored in reading order, under the paths relative to dist/ by which runJob() later looks
        // up the sums.
        m->files << j.shown;
        m->sums.insert(j.shown, PackageManifest::sumOf(file.readAll()));
    }
    return m;
}

bool PackageReader::read(const QString &folder)
{
    if (!QFileInfo(folder).isDir()) {
        message = tr("%1: no such folder").arg(folder);
        return false;
    }
    const std::optional<PackageManifest> manifest = PackageManifest::forPackage(folder, &message);
    if (!manifest)
        return false;

    // One entry for each corpus, even before anything is read, so that Job::target can serve as an
    // index below. This counts on both member lists being empty when read() starts.
    for (const CorpusSpec &s : corpora()) {
        Collection c;
        c.name = QString::fromUtf8(s.name);
        c.dynastyno = QLatin1String(s.dynastyno);
        c.dynasty = QString::fromUtf8(s.dynasty);
        c.group = QString::fromUtf8(s.group);
        collections << c;
    }
    for (const AnthologySpec &s : anthologySpecs()) {
        Anthology a;
        a.tag = QString::fromUtf8(s.tag);
        a.groups = s.groups;
        anthologies << a;
    }

    // Exactly the files of the list, each of them there.
    QList<Job> jobs = jobsFor(manifest->files);
    const QString without = corpusWithoutFiles(jobs);
    if (!without.isEmpty()) {
        message = tr("the list of files of %1 %2 names no %3")
                      .arg(manifest->name, manifest->version, without);
        return false;
    }
    // Whatever is left after striking out the jobs is a file that the tables above do not cover.
    // Refusing it keeps the list and the tables in step, instead of quietly leaving part of the
    // package out.
    QSet<QString> listed(manifest->files.cbegin(), manifest->files.cend());
    for (const Job &j : std::as_const(jobs))
        listed.remove(j.shown);
    if (!listed.isEmpty()) {
        message = tr("the list of files of %1 %2 names %3, which the import does not read")
                      .arg(manifest->name, manifest->version, *listed.cbegin());
        return false;
    }
    const QDir dist(QDir(folder).filePath(QStringLiteral("dist")));
    QStringList missing;
    for (Job &j : jobs) {
        j.path = dist.filePath(j.shown);
        // Points into the local `manifest`, which stays alive and unchanged until the pool has
        // finished.
        j.manifest = &*manifest;
        // The loop goes on after the first missing file so that the message can say how many there
        // are.
        if (!QFileInfo(j.path).isFile())
            missing << j.shown;
    }
    if (!missing.isEmpty()) {
        message = tr("%1: missing from the package; %2 %3 has it (%4 of its %5 files missing)")
                      .arg(missing.first(), manifest->name, manifest->version)
                      .arg(missing.size())
                      .arg(jobs.size());
        return false;
    }

    // Sized in full before the threads start: each one assigns only its own element, and the list
    // must not grow or be copied meanwhile.
    QList<JobResult> results(jobs.size());
    std::atomic<int> done{0};
    std::atomic<qint64> poems{0};
    std::mutex report;
    QThreadPool pool;
    for (int i = 0; i < jobs.size(); ++i) {
        // Everything but `i` is captured by reference, the locals included, so read() must not
        // leave before waitForDone() returns.
        pool.start([&, i] {
            results[i] = runJob(jobs.at(i));
            poems += results[i].poems.size();
            // Lets one thread report at a time, so the count of finished files rises by one from
            // call to call. `progress` runs on a pool thread, not on the caller's, and the poem
            // total may already include a file still waiting for the lock.
            std::lock_guard<std::mutex> lock(report);
            const int n = ++done;
            if (progress)
                progress(n, int(jobs.size()), poems.load());
        });
    }
    pool.waitForDone();

    // Combined in job order, so the result does not depend on the threads' timing.
    for (int i = 0; i < jobs.size(); ++i) {
        JobResult &r = results[i];
        // With several failed files, the first in job order is the one reported, whichever thread
        // ended first. The files before it are already merged by then, so after a false return the
        // lists are only partly filled.
        if (!r.error.isEmpty()) {
            message = r.error;
            return false;
        }
        for (auto it = r.skipped.cbegin(); it != r.skipped.cend(); ++it)
            skipped[it.key()] += it.value();
        const Job &job = jobs.at(i);
        switch (job.kind) {
        case Kind::Poems:
            collections[job.target].poems += std::move(r.poems);
            break;
        case Kind::Biographies: {
            QHash<QString, QStringList> &bios = collections[job.target].biographies;
            for (const auto &p : std::as_const(r.pairs)) {
                // A name can occur more than once, in one file or across passes. Different texts
                // are all kept in the order read, and one that is the same after trimming is
                // stored once.
                QStringList &texts = bios[p.first];
                const QString t = p.second.trimmed();
                if (!texts.contains(t))
                    texts << t;
            }
            break;
        }
        case Kind::Strains:
            for (const auto &p : std::as_const(r.pairs))
                strains.insert(p.first, p.second);
            break;
        case Kind::FlatAnthology:
        case Kind::NestedAnthology:
            // The entries of an anthology's files end up in one list, so each is marked with its
            // file's name before they are mixed.
            for (Anthology::Entry &e : r.entries)
                e.source = job.source;
            anthologies[job.target].entries += r.entries;
            break;
        }
        // Frees what is left of this file's result before the next is merged, so the parsed data
        // is not held twice for longer than needed.
        r = JobResult();
    }
    return true;
}
