#pragma once

#include <QDateTime>
#include <QString>

// One poem in the making on the writing desk: its title and text as typed. The id is given
// when the first character is typed (DraftKeeper::newId), before the server has seen it;
// 0 while the draft is new and empty.
struct Draft
{
    qint64 id = 0;
    QString title;
    QString text;
    QDateTime created;
    // When it was last typed into (the server's time once it has the draft).
    QDateTime changed;

    // Nothing typed: such a draft is not kept.
    bool isEmpty() const { return title.trimmed().isEmpty() && text.trimmed().isEmpty(); }
    // The first clause, as the desk's list shows it (DraftStore::firstClause).
    QString firstClause() const;

    bool operator==(const Draft &other) const
    {
        return id == other.id && title == other.title && text == other.text;
    }
};
