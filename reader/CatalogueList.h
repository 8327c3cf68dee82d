#pragma once

#include "db/Catalogue.h"

#include <QHash>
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
        // The name and the opening normalized as the typed filter compares them, where the
        // import packed them (normalizedKnown); else the filter normalizes them itself.
        bool normalizedKnown = false;
        QString normalized{};
        QString normalizedOpening{};
    };
    using Extras = QList<Extra>;
    // What a source read: the extras of the positions from `first` on.
    struct ExtrasBlock
    {
        int first = 0;
        Extras extras;
    };
    // Where the extras come from: those of `count` positions from `first` on, or more
    // (a source that reads them all at once gives them all). Asked when a view first wants
    // an entry's extras after the list was filled: a few positions first (a closed box
    // shows one entry), then the whole list at once (a popup or a filter walks it all),
    // so that a list never shown or filtered costs no statement. Left unanswered, the
    // entries have none until the list is filled again: a paint must not wait on an
    // absent server twice.
    using ExtrasSource = std::function<Reply<ExtrasBlock>(int first, int count)>;
    void setExtrasSource(const ExtrasSource &source);
    static constexpr int firstExtras = 32;
    // Whether the entry's name stands more than once in the list.
    bool repeated(int position) const;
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
    void forgetExtras() const;

    QStringList stored;
    QMap<int, QString> codes;
    int current = -1;
    QString filledStamp;
    QStringList filledParents;
    ExtrasSource extrasSource;
    // By position, and which are known; both empty until first asked after a fill.
    mutable Extras extras;
    mutable QList<bool> known;
    mutable bool extrasAsked = false;
    mutable QHash<QString, int> nameCounts;
};
