/*
 * Loads one folder of JSON into a named list of poems, or stops at the first fault with a message
 * for the user. The description is parsed first, since a folder without a valid one is refused
 * before its poem files are listed. Then each file's records pass through TextCleaner into
 * SourcePoem values, and the unusable ones are only tallied. A false return can leave the fields
 * partly filled: if the third file is malformed, the poems of the first two are still in the list,
 * so callers must drop the object, as Importer::run does.
 */
#include "import/CollectionFolder.h"

#include "import/TextCleaner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// A missing key, a value of another type and a blank string all come back empty, so callers need a
// single isEmpty() test.
QString text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString().trimmed() : QString();
}

} // namespace

bool CollectionFolder::read(const QString &path)
{
    folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    name.clear();
    dynasty.clear();
    source.clear();
    poems.clear();
    skipped.clear();
    message.clear();
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir()) {
        message = tr("%1: no such folder").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QString description = dir.filePath(descriptionFileName());
    // Shared by the description and the poem files. It sets the message itself, so callers just
    // return false.
    const auto parse = [this](const QString &file, QJsonDocument &doc) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            message =
                tr("%1: cannot read: %2").arg(QDir::toNativeSeparators(file), f.errorString());
            return false;
        }
        QJsonParseError error;
        doc = QJsonDocument::fromJson(f.readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            message = tr("%1: malformed JSON at byte %2: %3")
                          .arg(QDir::toNativeSeparators(file))
                          .arg(error.offset)
                          .arg(error.errorString());
            return false;
        }
        return true;
    };
    if (!QFileInfo(description).isFile()) {
        message = tr("%1 is not a collection: it holds no %2")
                      .arg(QDir::toNativeSeparators(folder), descriptionFileName());
        return false;
    }
    QJsonDocument doc;
    if (!parse(description, doc))
        return false;
    const QJsonObject o = doc.object();
    name = text(o, "name");
    dynasty = text(o, "dynasty");
    source = text(o, "source");
    // object() of a document that holds an array is an empty object, so reading the fields before
    // this test does no harm.
    if (!doc.isObject() || name.isEmpty() || dynasty.isEmpty()) {
        message = tr("%1: not a collection's description (an object with a name and a dynasty)")
                      .arg(QDir::toNativeSeparators(description));
        return false;
    }
    // Sorted by name, so the order of the poems does not hang on how the file system lists them.
    // Subfolders are not entered.
    QStringList files =
        dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    files.removeAll(descriptionFileName());
    if (files.isEmpty()) {
        message = tr("%1: holds no files of poems (*.json)").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    for (const QString &file : std::as_const(files)) {
        QJsonDocument poemsDoc;
        if (!parse(dir.filePath(file), poemsDoc))
            return false;
        const QString shown = QDir::toNativeSeparators(dir.filePath(file));
        if (!poemsDoc.isArray()) {
            message = tr("%1: not a list of poems").arg(shown);
            return false;
        }
        // The count so far shows whether this file adds anything: with 10 poems before it and two
        // records lacking an author, the size stays 10 and the whole folder is refused.
        const qsizetype before = poems.size();
        for (const QJsonValue &value : poemsDoc.array()) {
            if (!value.isObject()) {
                // The reason is the key, and Importer::run adds these counts to the package's
                // under the same key.
                ++skipped[tr("not a record")];
                continue;
            }
            const QJsonObject record = value.toObject();
            SourcePoem p;
            p.author = text(record, "author");
            if (p.author.isEmpty()) {
                ++skipped[tr("no author")];
                continue;
            }
            const QStringList paragraphs =
                TextCleaner::strings(record.value(QLatin1String("paragraphs")));
            p.content = TextCleaner::content(paragraphs);
            if (p.content.isEmpty()) {
                ++skipped[tr("no text")];
                continue;
            }
            p.firstLine = paragraphs.first();
            // An over-long title is cut to its column by the loader, as a package title is.
            p.title = TextCleaner::title(record.value(QLatin1String("title")).toString());
            p.notes = TextCleaner::strings(record.value(QLatin1String("notes")));
            poems << Poem{file, p};
        }
        if (poems.size() == before) {
            message = tr("%1: holds no poems").arg(shown);
            return false;
        }
    }
    return true;
}
