/*
 * Reads, writes and lists files for tests, and copies the installed OpenCC data into a test's
 * folder, whole or with one dictionary damaged. Both copies pass file by file through read() and
 * write(), which create no folders, so the target must exist.
 */
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace TestFiles {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure this leaves write() alone; its caller runs on with the test already marked as
    // failed.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace TestFiles

bool TestFiles::copyOpenCC(const QString &folder)
{
    const QDir from(QStringLiteral("/usr/share/opencc"));
    const QStringList names = from.entryList(QDir::Files);
    // A missing folder lists no names, so it ends here as well.
    if (!names.contains(QStringLiteral("TSPhrases.ocd2")))
        return false;
    for (const QString &name : names)
        write(QDir(folder).filePath(name), read(from.filePath(name)));
    return true;
}

bool TestFiles::damagedOpenCC(const QString &folder)
{
    const QDir from(QStringLiteral("/usr/share/opencc"));
    const QStringList names = from.entryList(QDir::Files);
    if (!names.contains(QStringLiteral("TSPhrases.ocd2")))
        return false;
    for (const QString &name : names) {
        // The length stays the same: of 215 bytes, those at 200, 207 and 214 change.
        QByteArray bytes = read(from.filePath(name));
        // Past the header, every seventh byte flipped: the trie's tables no longer add up.
        if (name == QLatin1String("TSPhrases.ocd2"))
            for (qsizetype i = 200; i < bytes.size(); i += 7)
                bytes[i] = char(bytes[i] ^ 0x5a);
        write(QDir(folder).filePath(name), bytes);
    }
    return true;
}
