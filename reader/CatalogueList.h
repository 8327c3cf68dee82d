#pragma once

#include "db/Catalogue.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What one of the reader's three catalogue lists holds: the names as stored, the code at
// each position, the current position, and what the list was last filled for, so that a
// list whose parent codes and catalogue stamp have not changed is kept instead of being
// filled again. A view shows the names (in any script: positions are the same in every
// one) and follows the reports.
class CatalogueList : public QObject
{
    Q_OBJECT

public:
    explicit CatalogueList(QObject *parent = nullptr);

    // The code at a position. A position with no code reads as an empty code and is kept
    // so, as the selection chain expects of an absent position.
    QString code(int position);
    // The code at a position, or an empty code; nothing is kept.
    QString codeAt(int position) const { return codes.value(position); }
    // The position of the last entry holding the code, or 0 when none does.
    int find(const QString &code) const;

    // Fills the list anew; the first entry becomes current.
    void fill(const Catalogue::Entries &entries);
    // Fills the list unless it was last filled for the same stamp and parent codes (never
    // kept without a stamp); a kept list is left as a refill with the same rows would be.
    // Entries left unanswered leave the list as it was.
    void refill(const QString &stamp, const QStringList &parents,
                const std::function<Reply<Catalogue::Entries>()> &entries);

    int count() const { return int(stored.size()); }
    QStringList names() const { return stored; }

    // Makes an entry current; a position outside the list changes nothing.
    void makeCurrent(int position);
    int currentPosition() const { return current; }
    // The current entry's name as stored.
    QString currentText() const { return stored.value(current); }
    // The parent codes the list was last filled for (refill).
    QStringList parents() const { return filledParents; }

    // What is told of an entry besides its name: the poets and poems it stands for (-1:
    // not known), the opening of its text where its name alone does not tell it apart.
    struct Extra
    {
        int poets = -1;
        int poems = -1;
        QString opening;
    };
    using Extras = QList<Extra>;
    // Where the extras come from, by position. Read once a view first asks for one after
    // the list was filled, so that a list never shown or filtered costs no statement; left
    // unanswered, the entries have none until the list is filled again.
    void setExtrasSource(const std::function<Reply<Extras>()> &source);
    Extra extra(int position) const;

    // What the list holds, put back when a command failed half-way. Which entry is
    // current is the caller's to put back: a choice in the list has made another entry
    // current before the command begins.
    struct Saved
    {
        QStringList names;
        QMap<int, QString> codes;
        QString stamp;
        QStringList parents;
    };
    Saved save() const;
    void restore(const Saved &saved);

signals:
    // The names were replaced; the first entry is current.
    void filled(const QStringList &names);
    void currentChanged(int position);

private:
    void setNames(const QStringList &names);
    void setCurrent(int position);
    void keep();

    QStringList stored;
    QMap<int, QString> codes;
    int current = -1;
    QString filledStamp;
    QStringList filledParents;
    std::function<Reply<Extras>()> extrasSource;
    mutable std::optional<Extras> extras;
};
