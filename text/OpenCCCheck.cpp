/*
 * Finds out in forked child processes whether OpenCC can load each item, so that a crash ends a
 * child and not this process. failure() looks in the verdicts held in memory, then in the cache
 * file, and calls check() only when neither has a full set for the files as they are now. check()
 * starts children one after another, each taking up after the item that stopped the one before,
 * and runChild() reads their answers through a pipe. An empty reason means throughout that the
 * item loads.
 */
#include "text/OpenCCCheck.h"

#include <opencc.h>
#include <opencc/Exception.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

std::atomic<int> runs{0};
// Guards verdicts, which maps a data folder (empty for OpenCC's own) to the reason for each item.
QMutex known;
QHash<QString, QHash<QString, QString>> verdicts;

// The longest a child may take over what is left; loading every item takes well under a
// second.
constexpr int childSeconds = 30;

bool isConfiguration(const QString &item)
{
    return item.endsWith(QLatin1String(".json"));
}

// The path OpenCC is given: a configuration named alone when the folder is OpenCC's own,
// as ChineseConverter names it, so that OpenCC finds it where it would.
QString pathOf(const QString &dataFolder, const QString &item)
{
    if (isConfiguration(item))
        return dataFolder.isEmpty() ? item : dataFolder + QLatin1Char('/') + item;
    return QDir(OpenCCCheck::folderOf(dataFolder)).filePath(item + QLatin1String(".ocd2"));
}

// In the child: OpenCC alone, as CharacterForms and ChineseConverter use it. Empty when it
// loaded.
std::string load(bool configuration, const std::string &path)
{
    try {
        if (configuration) {
            const opencc_t h = opencc_open(path.c_str());
            if (h == reinterpret_cast<opencc_t>(-1))
                return opencc_error();
            // A conversion is run as well, so that the dictionaries are used and not merely opened
            // while still in the child. The size leaves out the closing NUL: four characters of
            // three bytes each, 12 of the array's 13.
            const char sample[] = "汉字后来";
            char *out = opencc_convert_utf8(h, sample, sizeof sample - 1);
            if (out)
                opencc_convert_utf8_free(out);
            opencc_close(h);
            return {};
        }
        FILE *file = std::fopen(path.c_str(), "rb");
        if (!file)
            return "cannot open " + path;
        const opencc::LexiconPtr lexicon = opencc::MarisaDict::NewFromFile(file)->GetLexicon();
        // Going through each entry reads the whole table, so that damage deep inside it shows
        // here. The sum itself is of no interest.
        size_t values = 0;
        for (size_t i = 0; i < lexicon->Length(); ++i)
            values += lexicon->At(i)->Values().size();
        std::fclose(file);
        (void)values;
        return {};
    } catch (const opencc::Exception &e) {
        return e.what();
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "OpenCC failed while loading it";
    }
}

// Loads the items from `from` on in a forked child, which writes one line for each:
// "index<TAB>reason". The verdicts are those lines; `stopped` is why the child stopped
// short (a signal, a time-out), empty when it went through.
QHash<int, QString> runChild(const std::vector<std::pair<bool, std::string>> &work, int from,
                             QString &stopped)
{
    ++runs;
    int fds[2];
    // When no child can be started, the empty answer makes check() give this reason to the item at
    // `from` and try again with the next.
    if (pipe(fds) != 0) {
        stopped = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    const pid_t pid = fork();
    if (pid < 0) {
        stopped = QString::fromLocal8Bit(std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        // Nothing of Qt here: only this thread lives on in the child.
        close(fds[0]);
        for (size_t i = size_t(from); i < work.size(); ++i) {
            std::string reason = load(work[i].first, work[i].second);
            // Tabs and line breaks separate the fields and lines of the answer, so a reason must
            // hold none.
            for (char &c : reason)
                if (c == '\n' || c == '\r' || c == '\t')
                    c = ' ';
            // The index counts from the start of work, not from `from`. Each line is written as
            // soon as its item is done, so a crash on item 3 leaves the lines of the items before
            // it in the pipe.
            const std::string line = std::to_string(i) + '\t' + reason + '\n';
            if (write(fds[1], line.data(), line.size()) < 0)
                _exit(2);
        }
        // Unlike exit(), _exit() runs no exit handlers or static destructors and flushes no stdio
        // buffers, all of which are copies of the parent's.
        _exit(0);
    }
    // The parent must give up its own copy of the writing end: while it is open, read() would
    // never report the end of the answer.
    close(fds[1]);
    QByteArray answer;
    // One limit for the whole child, not for each item; an interrupted poll() goes on with what
    // remains of it.
    QDeadlineTimer deadline(childSeconds * 1000);
    bool late = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready == 0) {
            late = true;
            kill(pid, SIGKILL);
            break;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[4096];
        const ssize_t n = ready < 0 ? -1 : read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    // Collects the child in every case, also after the kill, so that no zombie is left.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // Asked first, because a child killed for being late also ended by a signal and would pass for
    // a crash.
    if (late)
        stopped = QStringLiteral("OpenCC took longer than %1 s to load it").arg(childSeconds);
    else if (WIFSIGNALED(status))
        stopped = QStringLiteral("OpenCC crashed loading it (%1)")
                      .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        stopped =
            QStringLiteral("OpenCC ended loading it (exit status %1)").arg(WEXITSTATUS(status));
    QHash<int, QString> heard;
    for (const QByteArray &line : answer.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // A loaded item's line, such as index 2 and a tab, gives an empty reason. The empty piece
        // after the last line break has no tab and is passed over.
        if (tab > 0)
            heard.insert(line.left(tab).toInt(), QString::fromUtf8(line.mid(tab + 1)));
    }
    return heard;
}

// The sizes and times of every file in the folder, as one short key.
QString fingerprint(const QString &folder)
{
    // Sorted by name, so the same files give the same key. The folder's path is part of it;
    // subfolders are not entered.
    QByteArray all = folder.toUtf8();
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        all += '\n' + f.fileName().toUtf8() + ' ' + QByteArray::number(f.size()) + ' '
            + QByteArray::number(f.lastModified().toMSecsSinceEpoch());
    return QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha1).toHex());
}

QString cachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/lumo/opencc.ini");
}

QString groupOf(const QString &dataFolder)
{
    // A hash, since QSettings takes a slash in a group name as a level of its own and would split
    // a path. 16 hexadecimal digits keep 64 bits of it.
    const QByteArray key = dataFolder.isEmpty() ? QByteArray("own") : dataFolder.toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

const QStringList &OpenCCCheck::items()
{
    // The position in this list is the index that parent and child exchange, so check() must build
    // its work in the same order.
    static const QStringList all{QStringLiteral("s2t.json"),     QStringLiteral("t2s.json"),
                                 QStringLiteral("STCharacters"), QStringLiteral("TSCharacters"),
                                 QStringLiteral("TWVariants"),   QStringLiteral("TWVariantsRev"),
                                 QStringLiteral("HKVariants"),   QStringLiteral("HKVariantsRev"),
                                 QStringLiteral("JPVariants"),   QStringLiteral("JPVariantsRev")};
    return all;
}

QString OpenCCCheck::folderOf(const QString &dataFolder)
{
    return dataFolder.isEmpty() ? QStringLiteral("/usr/share/opencc") : dataFolder;
}

void OpenCCCheck::forget()
{
    QMutexLocker lock(&known);
    verdicts.clear();
}

int OpenCCCheck::childRuns()
{
    return runs.load();
}

QHash<QString, QString> OpenCCCheck::check(const QString &dataFolder)
{
    // The paths are made ready as plain strings before the fork, because the child must not call
    // Qt.
    std::vector<std::pair<bool, std::string>> work;
    for (const QString &item : items())
        work.emplace_back(isConfiguration(item),
                          QFile::encodeName(pathOf(dataFolder, item)).toStdString());
    QHash<QString, QString> result;
    int from = 0;
    // If item 3 crashes the first child, items 0 to 2 take their reasons from its lines, item 3
    // takes `stopped`, and the next child begins at 4. Each round settles at least one item, so
    // the loop ends.
    while (from < int(work.size())) {
        QString stopped;
        const QHash<int, QString> heard = runChild(work, from, stopped);
        int next = from;
        while (next < int(work.size()) && heard.contains(next)) {
            result.insert(items().at(next), heard.value(next));
            ++next;
        }
        if (next < int(work.size())) {
            // The item the child did not get through; the next child starts after it.
            result.insert(items().at(next),
                          stopped.isEmpty() ? QStringLiteral("OpenCC gave no answer") : stopped);
            ++next;
        }
        from = next;
    }
    return result;
}

QString OpenCCCheck::failure(const QString &folder, const QString &item)
{
    // OpenCC's own folder named by its path is the same files: one verdict for both.
    const QString dataFolder = folder == folderOf(QString()) ? QString() : folder;
    // Held during the check as well: a second thread waits for the verdicts instead of starting
    // children of its own.
    QMutexLocker lock(&known);
    auto it = verdicts.constFind(dataFolder);
    if (it == verdicts.constEnd()) {
        // Taken before the check, so that a file changed while the children run no longer matches
        // the key at the next start.
        const QString files = fingerprint(folderOf(dataFolder));
        QSettings cache(cachePath(), QSettings::IniFormat);
        cache.beginGroup(groupOf(dataFolder));
        QHash<QString, QString> found;
        if (cache.value(QStringLiteral("files")).toString() == files) {
            for (const QString &i : items()) {
                const QVariant v = cache.value(QStringLiteral("verdict/") + i);
                if (!v.isValid())
                    break;
                found.insert(i, v.toString());
            }
        }
        // One missing verdict discards the cached set: with nine of ten found, all ten are checked
        // again.
        if (found.size() != items().size()) {
            found = check(dataFolder);
            // An empty key removes the whole current group, so no verdict of an earlier list of
            // items stays behind.
            cache.remove(QString());
            cache.setValue(QStringLiteral("folder"), folderOf(dataFolder));
            cache.setValue(QStringLiteral("files"), files);
            for (auto v = found.constBegin(); v != found.constEnd(); ++v)
                cache.setValue(QStringLiteral("verdict/") + v.key(), v.value());
        }
        // The group must be left first, as childGroups() lists only what lies below the current
        // one.
        cache.endGroup();
        // The verdicts of data folders that are gone (a test's) are dropped.
        for (const QString &group : cache.childGroups()) {
            const QString kept = cache.value(group + QStringLiteral("/folder")).toString();
            if (!QFileInfo::exists(kept))
                cache.remove(group);
        }
        it = verdicts.insert(dataFolder, found);
    }
    const QString reason = it->value(item);
    if (reason.isEmpty())
        return QString();
    // With OpenCC's own data a configuration appears by its bare name, s2t.json, and a table by
    // its full path, /usr/share/opencc/TWVariants.ocd2.
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(pathOf(dataFolder, item)), reason);
}
