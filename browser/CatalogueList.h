#pragma once

#include "db/Catalogue.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DisplayScript;
class FilterPopup;
class QComboBox;
class ScriptListModel;

// One of the browser's three catalogue lists: its combo box, the code shown at each
// position, and what the list was last filled for, so that a list whose parent codes and
// catalogue stamp have not changed is kept instead of being filled again. The names are
// kept as stored and shown in the display script; positions are the same in every script.
class CatalogueList : public QObject
{
    Q_OBJECT

public:
    CatalogueList(QComboBox *box, const DisplayScript *script);

    QComboBox *box() const { return combo; }

    // Typed text narrows the list to the entries that hold it (FilterPopup) instead of
    // jumping to one; a choice there is a choice of the same entry in the whole list.
    void filterAsTyped();
    FilterPopup *filterPopup() const { return popup; }

    // The code at a position. A position with no code reads as an empty code and is kept
    // so, as the selection chain expects of an absent position.
    QString code(int position);
    // The position of the last entry holding the code, or 0 when none does.
    int find(const QString &code) const;

    // Fills the list anew; the first entry becomes current.
    void fill(const Catalogue::Entries &entries);
    // Fills the list unless it was last filled for the same stamp and parent codes (never
    // kept without a stamp); a kept list is left as a refill with the same rows would be.
    void refill(const QString &stamp, const QStringList &parents,
                const std::function<Catalogue::Entries()> &entries);

    // Makes an entry current from the program; Qt does not emit activated() for it.
    void makeCurrent(int position);
    int currentPosition() const;
    // The current entry's name as stored, whatever the script shows.
    QString currentText() const;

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

private:
    void keep();

    QComboBox *combo;
    ScriptListModel *names;
    FilterPopup *popup = nullptr;
    QMap<int, QString> codes;
    QString filledStamp;
    QStringList filledParents;
};
