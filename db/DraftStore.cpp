#include "db/DraftStore.h"

#include "db/Sql.h"
#include "text/PoemText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Enough of a text for its first clause, without reading every draft whole for the list.
constexpr int openingLength = 400;
// The column's width: a longer title would make the server refuse the whole draft, and the
// desk would ask again for ever.
constexpr int titleLength = 1000;

// A null text binds as NULL; an empty title is a title all the same.
QString given(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

DraftStore::DraftStore(const QString &connectionName) : connection(connectionName) { }

QString DraftStore::firstClause(const QString &text)
{
    return PoemText::clauseTexts(text).value(0);
}

Reply<QList<DraftStore::Listed>> DraftStore::list() const
{
    QSqlQuery q = Sql::run(QStringLiteral("SELECT id, title, LEFT(text, ?), changed FROM draft "
                                          "ORDER BY changed DESC, id DESC"),
                           {openingLength}, connection);
    if (!Sql::answered(q))
        return {};
    QList<Listed> drafts;
    while (q.next())
        drafts.append({q.value(0).toLongLong(), q.value(1).toString(),
                       firstClause(q.value(2).toString()), q.value(3).toDateTime()});
    return drafts;
}

Reply<DraftStore::Row> DraftStore::load(qint64 id) const
{
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT id, title, text, created, changed FROM draft WHERE id = ?"),
                 {id}, connection);
    if (!Sql::answered(q))
        return {};
    if (!q.next())
        return Reply<Row>::none();
    return Row{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
               q.value(3).toDateTime(), q.value(4).toDateTime()};
}

bool DraftStore::save(qint64 id, const QString &title, const QString &text, QString *reason) const
{
    return done(Sql::run(QStringLiteral("INSERT INTO draft (id, title, text) VALUES (?, ?, ?) "
                                        "ON DUPLICATE KEY UPDATE title = VALUES(title), "
                                        "text = VALUES(text), changed = CURRENT_TIMESTAMP(3)"),
                         {id, given(title.left(titleLength)), given(text)}, connection),
                reason);
}

bool DraftStore::remove(qint64 id, QString *reason) const
{
    return done(Sql::run(QStringLiteral("DELETE FROM draft WHERE id = ?"), {id}, connection),
                reason);
}

bool DraftStore::undelete(const Row &row, QString *reason) const
{
    return done(Sql::run(QStringLiteral("INSERT IGNORE INTO draft (id, title, text, created, "
                                        "changed) VALUES (?, ?, ?, ?, ?)"),
                         {row.id, given(row.title.left(titleLength)), given(row.text), row.created,
                          row.changed},
                         connection),
                reason);
}

bool DraftStore::done(const QSqlQuery &q, QString *reason) const
{
    if (q.isActive())
        return true;
    // The server's refusal, or why it gave no answer.
    if (reason)
        *reason = Sql::reason(q, connection);
    return false;
}
