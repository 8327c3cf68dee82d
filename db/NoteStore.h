#pragma once

#include "db/Reply.h"
#include "poem/PoemKey.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The SQL of the reader's own notes (批注, table "note"): one per poem, plain text of any
// length, kept beside its text normalized as a search compares it (text/SearchText).
// Every statement of the notes is here, so that the notes can become each reader's own
// in one place.
class NoteStore
{
public:
    // A poem whose note holds the words: its running number and the note as written.
    struct Found
    {
        int id = 0;
        QString note;
    };

    explicit NoteStore(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));

    // The poem's note; an empty text when it has none.
    Reply<QString> text(const PoemKey &key) const;
    // Writes the poem's note; a text of white space alone removes it. False when the
    // server did not carry it out, with why in `reason`.
    bool write(const PoemKey &key, const QString &note, QString *reason = nullptr) const;
    // A poem that has a note: its key and running number.
    struct Noted
    {
        PoemKey key;
        int id = 0;
    };
    // The catalogue's poems that have a note.
    Reply<QList<Noted>> annotated() const;
    // The catalogue's poems whose note holds every word (normalized, as a query's are),
    // in running order: a scan of the notes, which are few beside the collection.
    Reply<QList<Found>> find(const QStringList &words) const;

private:
    QString connection;
};
