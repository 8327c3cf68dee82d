#pragma once

#include "drafts/Draft.h"

#include <QList>
#include <QString>

// Where a draft goes that the server did not take: $XDG_STATE_HOME/lumo/drafts/ (by
// default ~/.local/state/lumo/drafts/), one file a draft, each written whole (a temporary
// file renamed over the old one), so that a file is the draft as it was typed or as it was
// before, never half of it. A file names the account and server it is meant for (the
// owner), and only that owner's are read back: two readers of one machine, or one reader
// of two servers, keep their drafts apart.
class DraftFolder
{
public:
    explicit DraftFolder(const QString &owner, const QString &path = defaultPath());

    // $XDG_STATE_HOME/lumo/drafts, or ~/.local/state/lumo/drafts when it is not set.
    static QString defaultPath();
    // The owner of a connection's drafts: its account, server and database.
    static QString ownerOf(const QString &connection);
    QString path() const { return folder; }

    // False, with why in `reason`, when the file could not be written.
    bool keep(const Draft &draft, QString *reason = nullptr) const;
    // The owner's drafts kept here, the oldest change first.
    QList<Draft> kept() const;
    bool holds(qint64 id) const;
    void forget(qint64 id) const;

private:
    QString fileOf(qint64 id) const;
    QString prefix() const;

    QString owner;
    QString folder;
};
