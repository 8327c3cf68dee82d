// The server under a steady load: readers searching and stepping at once, each on a
// connection of its own, for rounds of a fixed length. After each round: the server's
// resident memory apart into what it allocated (RssAnon) and the files it maps (RssFile;
// Mroonga maps its index files), MariaDB's own Memory_used, and the round's search
// latencies. Only the local server of the settings is reached; every loop is bounded by its
// round's end. A last row, a round long with no reader, shows what it gave back.
//
//   lumo-load-bench [--readers N] [--rounds N] [--seconds S] [--database NAME]
//                   [--table-cache N] [--config FILE]
// --config FILE: the settings to connect with, a reader's lumo.conf of a shared server on
// this machine (TCP on the loopback, TLS): every reader signs in with them.
// --table-cache sets the server's table_open_cache first: the baseline runs with the
// server's default of 2000, which keeps every Mroonga table of every connection open.

#include "bench/BenchProcess.h"
#include "db/DbSettings.h"
#include "db/Sql.h"
#include "search/PoemSearch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

QTextStream out(stdout);

// What all readers of one round write together. The counters are atomic; the two lists grow only
// under the lock. main reads them after every thread has ended and so takes no lock.
struct Round
{
    QMutex lock;
    QList<double> firstPage;
    QList<double> whole;
    std::atomic<int> searches{0};
    std::atomic<int> steps{0};
    std::atomic<int> errors{0};
};

// Sorts its own copy and picks the value nearest to rank p * (n - 1), without averaging: of 20
// values the 0.95 one has rank 18.05, which the added 0.5 and the cut to a whole number make index
// 18, the 19th smallest. min keeps the index inside the list.
double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype i = std::min(v.size() - 1, qsizetype(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// The queries of the search benchmark, common words and rare ones.
const QStringList queries{
    QStringLiteral("月"),        QStringLiteral("人"),       QStringLiteral("鹤"),
    QStringLiteral("明月"),      QStringLiteral("春风"),     QStringLiteral("何处"),
    QStringLiteral("明月清风"),  QStringLiteral("人生如梦"), QStringLiteral("明月 故乡"),
    QStringLiteral("春风 杨柳"), QStringLiteral("李白"),     QStringLiteral("蘇軾"),
    QStringLiteral("静夜思"),    QStringLiteral("水调歌头"), QStringLiteral("无此诗句啊")};

// One reader: a search (its first page, then its count, as the window does), then ten
// steps to the next poem with its text and its poet's biography, over and over until the
// round ends.
void reader(const QString &connection, const DbSettings &settings, int seed, int maxId,
            QDeadlineTimer end, Round &round)
{
    {
        // This runs on a thread of its own. Qt lets a connection be used only from the thread that
        // made it, so it is made, used and removed in here.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        settings.applyTo(db, DbSettings::Use::Reader);
        if (!db.open()) {
            // A reader that cannot connect counts one error and is done for the round.
            ++round.errors;
        } else {
            // A fixed seed per reader and round gives the same sequence of random numbers on each
            // run of the program; how far a reader gets along it depends on the server's speed.
            QRandomGenerator random{quint32(seed)};
            int id = int(random.bounded(quint32(maxId))) + 1;
            while (!end.hasExpired()) {
                PoemSearch search(connection);
                QElapsedTimer t;
                t.start();
                bool ok = search.start(
                    PoemSearch::wordsOf(queries.at(int(random.bounded(quint32(queries.size()))))));
                if (ok)
                    search.next(50);
                // The clock runs on: whole is read from the same start, so it contains the first
                // page.
                const double first = double(t.nsecsElapsed()) / 1e6;
                // The count goes in steps, so that the deadline is looked at in between and a long
                // count cannot drag the round far beyond its end.
                while (ok && !search.countStep() && search.error().isEmpty() && !end.hasExpired()) {
                }
                ok = ok && search.error().isEmpty();
                const double whole = double(t.nsecsElapsed()) / 1e6;
                if (!ok) {
                    ++round.errors;
                } else {
                    ++round.searches;
                    QMutexLocker lock(&round.lock);
                    round.firstPage << first;
                    round.whole << whole;
                }
                for (int i = 0; i < 10 && !end.hasExpired(); ++i) {
                    QSqlQuery next = Sql::run(
                        QStringLiteral("SELECT id, dynastyno, poetno, poemno FROM tsc WHERE id > ? "
                                       "ORDER BY id LIMIT 1"),
                        {id}, connection);
                    if (!next.next()) {
                        // No poem was found beyond this id: the next step begins again at the
                        // lowest one. This turn of the ten counts as no step.
                        id = 0;
                        continue;
                    }
                    id = next.value(0).toInt();
                    const QVariantList key{next.value(1), next.value(2), next.value(3)};
                    QSqlQuery text =
                        Sql::run(QStringLiteral("SELECT content, memo FROM poem WHERE "
                                                "dynastyno = ? AND poetno = ? AND poemno = ?"),
                                 key, connection);
                    QSqlQuery bio =
                        Sql::run(QStringLiteral(
                                     "SELECT content FROM poet WHERE dynastyno = ? AND poetno = ?"),
                                 {key.at(0), key.at(1)}, connection);
                    // A missing text or biography is no error; only a statement that failed is.
                    if (!text.isActive() || !bio.isActive())
                        ++round.errors;
                    else
                        ++round.steps;
                }
            }
        }
        db.close();
    }
    // The inner block has ended, and with it the last handle and query on this connection; Qt
    // warns when a connection is removed while still in use. The name is then free for the next
    // round's reader.
    QSqlDatabase::removeDatabase(connection);
}

// rss is the kernel's total, which also counts shared memory, so it can exceed anon and file
// together.
struct Memory
{
    long anon = 0;
    long file = 0;
    long rss = 0;
};

// The server's own figures, from /proc: kB as the kernel gives them, in MB.
Memory serverMemory(qint64 pid)
{
    Memory m;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // simplified turns runs of tabs and spaces into single spaces: "RssAnon: 512000 kB" splits
        // into three parts, and 512000 / 1024 gives 500 MB.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 2)
            continue;
        const long mb = f.at(1).toLong() / 1024;
        if (f.at(0) == "RssAnon:")
            m.anon = mb;
        else if (f.at(0) == "RssFile:")
            m.file = mb;
        else if (f.at(0) == "VmRSS:")
            m.rss = mb;
    }
    return m;
}

long memoryUsed(const QString &connection)
{
    QSqlQuery q = Sql::run(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Memory_used'"), {}, connection);
    // The row holds the name and then the value; bytes become whole megabytes, and -1 stands for
    // no answer.
    return q.next() ? long(q.value(1).toLongLong() / (1024 * 1024)) : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int readers = 20;
    int rounds = 5;
    int seconds = 30;
    QString database;
    int tableCache = 0;
    QString config;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--readers"))
            readers = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--database"))
            database = args[i + 1];
        else if (args[i] == QLatin1String("--table-cache"))
            tableCache = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--config"))
            config = args[i + 1];
    }
    readers = std::clamp(readers, 1, 100);
    rounds = std::clamp(rounds, 1, 20);
    seconds = std::clamp(seconds, 1, 600);

    DbSettings settings = config.isEmpty() ? DbSettings::load() : DbSettings::load(config);
    if (!database.isEmpty())
        settings.name = database;
    // Only the local server, whose memory can be read: a socket or the loopback.
    const QStringList local{QString(), QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                            QStringLiteral("::1")};
    if (!local.contains(settings.host)) {
        out << "load: the settings name a server on " << settings.host
            << "; the load goes to a local one only" << Qt::endl;
        return 1;
    }
    const QString control = QStringLiteral("load_control");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), control);
        settings.applyTo(db);
        if (!db.open()) {
            out << "load: cannot connect: " << db.lastError().text() << Qt::endl;
            return 1;
        }
    }
    if (tableCache > 0
        && Sql::run(QStringLiteral("SET GLOBAL table_open_cache = ?"), {tableCache}, control)
               .lastError()
               .isValid()) {
        out << "load: cannot set the table cache" << Qt::endl;
        return 1;
    }
    QSqlQuery cache = Sql::run(QStringLiteral("SELECT @@table_open_cache"), {}, control);
    QSqlQuery pidFile = Sql::run(QStringLiteral("SELECT @@pid_file"), {}, control);
    QSqlQuery last = Sql::run(QStringLiteral("SELECT MAX(id) FROM tsc"), {}, control);
    if (!pidFile.next() || !last.next() || last.value(0).toInt() <= 0) {
        out << "load: no collection in " << settings.name << Qt::endl;
        return 1;
    }
    QFile pidText(pidFile.value(0).toString());
    const qint64 pid =
        pidText.open(QIODevice::ReadOnly) ? pidText.readAll().trimmed().toLongLong() : 0;
    const int maxId = last.value(0).toInt();

    out << readers << " readers searching and stepping, " << rounds << " rounds of " << seconds
        << " s, database " << settings.name << ", table cache "
        << (cache.next() ? cache.value(0).toString() : QStringLiteral("?")) << Qt::endl
        << Qt::endl
        << "| round | server RssAnon MB | server RssFile MB | server VmRSS MB | Memory_used MB "
           "| searches | steps | errors | first page p50 | first page p95 | with count p50 "
           "| with count p95 |"
        << Qt::endl
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|" << Qt::endl;
    const Memory start = serverMemory(pid);
    out << "| start | " << start.anon << " | " << start.file << " | " << start.rss << " | "
        << memoryUsed(control) << " | | | | | | | |" << Qt::endl;
    long firstAnon = 0;
    long worstAnon = 0;
    for (int r = 1; r <= rounds; ++r) {
        Round round;
        const QDeadlineTimer end{std::chrono::seconds(seconds)};
        QList<QThread *> threads;
        for (int i = 0; i < readers; ++i) {
            const QString name = QStringLiteral("load_%1").arg(i);
            threads << QThread::create(reader, name, settings, r * 1000 + i, maxId, end,
                                       std::ref(round));
            threads.last()->start();
        }
        for (QThread *t : std::as_const(threads)) {
            t->wait();
            delete t;
        }
        const Memory m = serverMemory(pid);
        if (r == 1)
            firstAnon = m.anon;
        else
            worstAnon = std::max(worstAnon, m.anon);
        out << "| " << r << " | " << m.anon << " | " << m.file << " | " << m.rss << " | "
            << memoryUsed(control) << " | " << round.searches << " | " << round.steps << " | "
            << round.errors << " | " << QString::number(percentile(round.firstPage, 0.5), 'f', 1)
            << " | " << QString::number(percentile(round.firstPage, 0.95), 'f', 1) << " | "
            << QString::number(percentile(round.whole, 0.5), 'f', 1) << " | "
            << QString::number(percentile(round.whole, 0.95), 'f', 1) << " |" << Qt::endl;
    }
    // A round with the readers gone: what the server gives back by itself.
    QThread::sleep(static_cast<unsigned long>(seconds));
    const Memory after = serverMemory(pid);
    out << "| after the readers left | " << after.anon << " | " << after.file << " | " << after.rss
        << " | " << memoryUsed(control) << " | | | | | | | |" << Qt::endl;
    out << Qt::endl;
    if (rounds > 1 && firstAnon > 0)
        out << "largest RssAnon after the first round: " << worstAnon << " MB against " << firstAnon
            << " MB after it, "
            << QString::number(100.0 * double(worstAnon - firstAnon) / double(firstAnon), 'f', 1)
            << " % (goal <= 20 %)" << Qt::endl;
    return 0;
}
