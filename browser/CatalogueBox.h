#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

class CatalogueList;
class DisplayScript;
class FilterPopup;
class QComboBox;
class ScriptListModel;

// Shows one of the reader's catalogue lists in a combo box, in the display script, and
// follows its reports: the names replaced, the current entry. The reader's choice comes
// back as the box's activated().
class CatalogueBox : public QObject
{
    Q_OBJECT

public:
    CatalogueBox(QComboBox *box, CatalogueList *list, const DisplayScript *script);

    // Typed text narrows the list to the entries that hold it (FilterPopup) instead of
    // jumping to one; a choice there is a choice of the same entry in the whole list.
    void filterAsTyped();
    // What the entries show after their names, and how the typed text ranks them.
    // The dynasties: each one's poets and poems.
    void showSizes();
    // The poets: those whose names begin with the typed text first, each by poems.
    void rankBySize();
    // The poems: a title the list holds more than once, with its first clause; the typed
    // text matches either.
    void showOpenings();
    // The poems: after the title of one the reader has a note on, a mark (「批」), drawn
    // only; `noted` tells by the entry's position.
    void markNoted(const std::function<bool(int position)> &noted);

protected:
    // Keeps the popup of the whole list inside the window (PopupPlacement).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *combo;
    CatalogueList *list;
    const DisplayScript *script;
    ScriptListModel *names;
    FilterPopup *popup = nullptr;
    enum class Extras { None, Sizes, Ranks, Openings };
    Extras extras = Extras::None;
    std::function<bool(int)> noted;
    QVariant extra(int row, int role) const;
};
