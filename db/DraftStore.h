#pragma once

#include "db/Reply.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The SQL of the writing desk's drafts (the view "draft": the reader's own). Every statement
// of the drafts is here. A draft's id is given by the desk before its first save, so that a
// save is one statement that writes the same row however often it is sent.
class DraftStore
{
public:
    struct Row
    {
        qint64 id = 0;
        QString title;
        QString text;
        QDateTime created;
        QDateTime changed;
    };
    // What the desk's list shows of a draft.
    struct Listed
    {
        qint64 id = 0;
        QString title;
        QString firstClause;
        QDateTime changed;
    };

    explicit DraftStore(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));

    // The drafts, the last changed first.
    Reply<QList<Listed>> list() const;
    Reply<Row> load(qint64 id) const;
    // Writes the draft: a new row, or the row of that id with its new title and text.
    // False when the server did not carry it out, with why in `reason`.
    bool save(qint64 id, const QString &title, const QString &text,
              QString *reason = nullptr) const;
    bool remove(qint64 id, QString *reason = nullptr) const;
    // Puts a removed draft back as it was, times included, unless a draft of its id has
    // been saved meanwhile.
    bool undelete(const Row &row, QString *reason = nullptr) const;

    // The first clause of a draft's text, as the list shows it: clauses end at punctuation
    // and at a line break, so a poem typed one clause a line without punctuation is read
    // as typed.
    static QString firstClause(const QString &text);

    QString connectionName() const { return connection; }

private:
    bool done(const QSqlQuery &q, QString *reason) const;

    QString connection;
};
