#pragma once

#include <QFrame>

class ListFilter;
class QComboBox;
class QKeyEvent;
class QLabel;
class QListView;
class QModelIndex;

// What typing into a list opens: a popup with the typed text above the entries that hold
// it (ListFilter). It takes the text keys and input-method commits that reach the list, so
// that a key press never jumps to an entry; Backspace edits the text,
// Escape clears it and closes the popup. A choice in it is the list's own choice of that
// entry: the entry becomes current and the list emits activated() with its position in
// the whole list. Closed without a choice, it leaves the list as it was. Every other key
// reaches the list itself.
class FilterPopup : public QFrame
{
    Q_OBJECT

public:
    explicit FilterPopup(QComboBox *box);

    ListFilter *filter() const { return narrowed; }
    QListView *view() const { return list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool takeKey(QObject *watched, QKeyEvent *event);
    void type(const QString &characters);
    void erase();
    void refresh();
    void place();
    void choose(const QModelIndex &index);

    QComboBox *box;
    ListFilter *narrowed;
    QLabel *label;
    QListView *list;
};
