/*
 * Keeps a list of folders as one line of a small text file and edits that line in place. Reading
 * and writing both go through linesOf(), isGroup() and valueOf(), so they agree on which line
 * counts: the first key line under the group. add() reads the list, extends it and hands it to
 * setFolders(), which rewrites the whole file. Nothing is cached, so folders() reads the file anew
 * at each call.
 */
#include "setup/CollectionsConfig.h"

#include "db/DbSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString group = QStringLiteral("[collections]");
const QString key = QStringLiteral("paths");

// The file's lines; QSettings is not used, as its INI format takes ";" for a comment.
QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text that ends in a newline splits into one extra empty piece. Dropping it keeps
    // setFolders(), which ends the file with a newline, from adding a blank line at each rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isGroup(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The value of a "paths = ..." line; a null string for any other line.
QString valueOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0 || line.left(equals).trimmed() != key)
        return QString();
    QString value = line.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    // An empty value must not be null, as null means no match: "paths=" is an empty list and ends
    // the search in folders().
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

QString CollectionsConfig::path()
{
    return QFileInfo(DbSettings::configPath()).dir().filePath(QStringLiteral("collections.conf"));
}

QStringList CollectionsConfig::split(const QString &paths)
{
    QStringList folders;
    // The first of two equal folders keeps its place: "/a; ;/b;/a" gives /a and /b.
    for (const QString &p : paths.split(QLatin1Char(';'))) {
        const QString folder = p.trimmed();
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList CollectionsConfig::folders()
{
    bool inGroup = false;
    for (const QString &line : linesOf(path())) {
        if (isGroup(line)) {
            inGroup = line.trimmed() == group;
            continue;
        }
        const QString value = valueOf(line);
        if (inGroup && !value.isNull())
            return split(value);
    }
    return {};
}

bool CollectionsConfig::setFolders(const QStringList &folders, QString *error)
{
    const QString file = path();
    if (folders.isEmpty()) {
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            if (error)
                *error = tr("cannot remove %1").arg(QDir::toNativeSeparators(file));
            return false;
        }
        return true;
    }
    if (!QDir().mkpath(QFileInfo(file).path())) {
        if (error)
            *error = tr("cannot create the folder %1")
                         .arg(QDir::toNativeSeparators(QFileInfo(file).path()));
        return false;
    }
    // The reader's other lines stay as they are.
    QStringList lines = linesOf(file);
    const QString entry = key + QLatin1Char('=') + folders.join(QLatin1Char(';'));
    qsizetype groupAt = -1, keyAt = -1;
    bool inGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isGroup(lines.at(i))) {
            inGroup = lines.at(i).trimmed() == group;
            if (inGroup && groupAt < 0)
                groupAt = i;
        } else if (inGroup && keyAt < 0 && !valueOf(lines.at(i)).isNull()) {
            keyAt = i;
        }
    }
    // With the group at index 0 and no key under it, the entry goes in at index 1; without the
    // group, both lines go to the end.
    if (keyAt >= 0)
        lines[keyAt] = entry;
    else if (groupAt >= 0)
        lines.insert(groupAt + 1, entry);
    else
        lines << group << entry;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed
    // write leaves the old file whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)
        || out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
        || !out.commit()) {
        if (error)
            *error =
                tr("cannot write %1: %2").arg(QDir::toNativeSeparators(file), out.errorString());
        return false;
    }
    return true;
}

bool CollectionsConfig::add(const QString &folder, QString *error)
{
    QStringList list = folders();
    // A relative folder is taken from the current directory, and /a/b/../c is listed as /a/c.
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!list.contains(absolute))
        list << absolute;
    return setFolders(list, error);
}
