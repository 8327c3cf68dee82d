/*
 * Builds an SQLite full-text table from the scan table's rows and counts matches in it. open
 * reuses the file when the set name stored in it matches, otherwise it writes the texts anew;
 * count then queries over the connection that open registered, so open has to succeed first. Both
 * send text through tokens, which keeps stored texts and query words in the same form.
 */
#include "bench/Fts5Peer.h"

#include "db/Sql.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

QString Fts5Peer::tokens(const QString &text)
{
    QStringList out;
    // Goes by code point, so that a character outside the basic plane is one token and not two
    // surrogates. 明月 becomes "u660e u6708".
    for (const char32_t c : text.toUcs4())
        out << QStringLiteral("u%1").arg(uint(c), 0, 16);
    return out.join(QLatin1Char(' '));
}

bool Fts5Peer::open(const QString &fileName, const QString &source, const QString &scanTable,
                    const QString &set, QString *why)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(fileName);
    if (!db.open()) {
        *why = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // In a new file the table does not exist yet: the statement fails and the file is built below.
    if (q.exec(QStringLiteral("SELECT value FROM peer_info WHERE key = 'set'")) && q.next()
        && q.value(0).toString() == set)
        return true;
    db.close();
    QFile::remove(fileName);
    if (!db.open()) {
        *why = db.lastError().text();
        return false;
    }
    QSqlQuery w(db);
    // unicode61 splits at the spaces only: every token is a letter and digits.
    if (!w.exec(QStringLiteral("CREATE VIRTUAL TABLE peer USING fts5(title, poet, body, anth, "
                               "tokenize = 'unicode61', detail = full)"))
        || !w.exec(QStringLiteral("CREATE TABLE peer_info (key TEXT PRIMARY KEY, value TEXT)"))) {
        *why = w.lastError().text();
        return false;
    }
    // One transaction for all rows, with the set name written last inside it: a build that breaks
    // off leaves no name, and the next open starts over.
    db.transaction();
    w.prepare(
        QStringLiteral("INSERT INTO peer (rowid, title, poet, body, anth) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery rows = Sql::run(
        QStringLiteral("SELECT id, title, poet, body, anth FROM %1").arg(scanTable), {}, source);
    if (rows.lastError().isValid()) {
        *why = rows.lastError().text();
        return false;
    }
    while (rows.next()) {
        w.addBindValue(rows.value(0).toInt());
        for (int c = 1; c <= 4; ++c)
            w.addBindValue(tokens(rows.value(c).toString()));
        if (!w.exec()) {
            *why = w.lastError().text();
            return false;
        }
    }
    w.exec(QStringLiteral("INSERT INTO peer(peer) VALUES('optimize')"));
    w.prepare(QStringLiteral("INSERT INTO peer_info VALUES ('set', ?)"));
    w.addBindValue(set);
    w.exec();
    return db.commit();
}

std::optional<int> Fts5Peer::count(const QStringList &words) const
{
    QStringList phrases;
    // tokens leaves only letters, digits and spaces, so a quotation mark in a word, turned into
    // u22, cannot end the phrase.
    for (const QString &w : words)
        phrases << QLatin1Char('"') + tokens(w) + QLatin1Char('"');
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare(QStringLiteral("SELECT count(*) FROM peer WHERE peer MATCH ?"));
    q.addBindValue(phrases.join(QStringLiteral(" AND ")));
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}
