/*
 * Stores, removes and searches the notes in the table "note". Each method sends its SQL through
 * Sql::run on the connection named at construction, and no result is kept between calls. The
 * reading methods test Sql::answered first and return a default Reply when the server gave no
 * answer, so that a caller can tell silence from an empty result. What write stores beside a note,
 * its normalized text and the version of that normalization, is what find later compares.
 */
#include "db/NoteStore.h"

#include "db/Sql.h"
#include "text/SearchText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

NoteStore::NoteStore(const QString &connectionName) : connection(connectionName) { }

Reply<QString> NoteStore::text(const PoemKey &key) const
{
    QSqlQuery q = Sql::run(
        QStringLiteral(
            "SELECT content FROM note WHERE dynastyno = ? AND poetno = ? AND poemno = ? LIMIT 1"),
        key.values(), connection);
    if (!Sql::answered(q))
        return {};
    // A database made before there were notes has no table: no note, as for any poem.
    return q.next() ? q.value(0).toString() : QString();
}

bool NoteStore::write(const PoemKey &key, const QString &note, QString *reason) const
{
    QSqlQuery q;
    // Trimming only decides between removing and storing: a note with any other character keeps
    // its outer white space.
    if (note.trimmed().isEmpty()) {
        q = Sql::run(
            QStringLiteral("DELETE FROM note WHERE dynastyno = ? AND poetno = ? AND poemno = ?"),
            key.values(), connection);
    } else {
        // One statement serves a new note and a changed one; it relies on a unique key over the
        // three codes to turn a second insert into an update. The normalized text and its version
        // must change together, since find trusts the first only by the second.
        q = Sql::run(QStringLiteral("INSERT INTO note (dynastyno, poetno, poemno, content, "
                                    "normalized, normalization, written) "
                                    "VALUES (?, ?, ?, ?, ?, ?, NOW()) ON DUPLICATE KEY UPDATE "
                                    "content = VALUES(content), normalized = VALUES(normalized), "
                                    "normalization = VALUES(normalization), "
                                    "written = VALUES(written)"),
                     key.values() << note << SearchText::normalize(note) << SearchText::version(),
                     connection);
    }
    // A query that ran is active even if it touched no row, so removing an absent note succeeds
    // too.
    if (q.isActive())
        return true;
    // The server's refusal, or why it gave no answer.
    if (reason)
        *reason = Sql::reason(q, connection);
    return false;
}

Reply<QList<NoteStore::Noted>> NoteStore::annotated() const
{
    // The inner join drops notes whose poem is not in tsc.
    QSqlQuery q = Sql::run(
        QStringLiteral("SELECT n.dynastyno, n.poetno, n.poemno, t.id FROM note n JOIN tsc t "
                       "ON t.dynastyno = n.dynastyno AND t.poetno = n.poetno "
                       "AND t.poemno = n.poemno"),
        {}, connection);
    if (!Sql::answered(q))
        return {};
    QList<Noted> noted;
    while (q.next())
        noted.append({PoemKey::fromRow(q, 0), q.value(3).toInt()});
    return noted;
}

Reply<QList<NoteStore::Found>> NoteStore::find(const QStringList &words) const
{
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT t.id, n.content, n.normalized, n.normalization FROM note n "
                                "JOIN tsc t ON t.dynastyno = n.dynastyno AND t.poetno = n.poetno "
                                "AND t.poemno = n.poemno ORDER BY t.id"),
                 {}, connection);
    if (!Sql::answered(q))
        return {};
    QList<Found> found;
    // Without this return, all_of over no words would be true and every note would match.
    if (words.isEmpty())
        return found;
    const QString version = SearchText::version();
    while (q.next()) {
        const QString note = q.value(1).toString();
        // A note written under another normalization is compared as a query is now.
        const QString normalized =
            q.value(3).toString() == version ? q.value(2).toString() : SearchText::normalize(note);
        // Words match as substrings, in any order and place, but all must occur in the same note.
        if (std::all_of(words.cbegin(), words.cend(),
                        [&](const QString &w) { return normalized.contains(w); }))
            found.append({q.value(0).toInt(), note});
    }
    return found;
}
