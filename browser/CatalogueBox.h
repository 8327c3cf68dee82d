#pragma once

#include <QObject>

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

protected:
    // Keeps the popup of the whole list inside the window (PopupPlacement).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *combo;
    CatalogueList *list;
    ScriptListModel *names;
    FilterPopup *popup = nullptr;
};
