#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

// The entries of one list that hold the text typed into it, in either script and in
// either case: an entry matches when its name (the source's filterRole(), the shown text
// unless set), normalized as search normalizes (SearchText), contains the normalized text. The names are normalized when a text is first matched
// against them, and again only once the list holds other names, so that filling the list
// costs nothing more. A row of the narrowed list maps back to its position in the whole
// list.
class ListFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ListFilter(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;

    QString text() const { return typed; }
    void setText(const QString &text);
    // What typing does to the text: characters added at the end, Backspace (the last
    // character goes, a surrogate pair as one), and clearing it.
    void type(const QString &characters);
    void erase();
    void clear();

    // Entries match by their note too (the text shown after the name) at this role;
    // -1: by the name alone.
    void setNoteRole(int role);
    // Where the source gives the names and notes normalized already (a value at these
    // roles; none at a row: normalized here). -1: normalized here.
    void setNormalizedRoles(int textRole, int notesRole);
    // Ranks what matches: the entries whose name begins with the text first, then the
    // rest, each by the number at this role, most first, and by list order when equal.
    // -1 (the default): the list's order.
    void setRankRole(int role);

    // The position in the whole list of a row of the narrowed one, or -1.
    int position(int row) const;
    // The row of the narrowed list that shows a position of the whole one, or -1.
    int row(int position) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void recheck() { stale = true; }
    void takeNames(const QModelIndex &parent) const;
    QStringList normalized(const QStringList &texts, int role, const QModelIndex &parent) const;

    QString typed;
    QString needle;
    // The names last normalized, and the same normalized, by row; the source's names are
    // compared with them again after any change of the source.
    mutable QStringList shown;
    mutable QStringList names;
    mutable QStringList shownNotes;
    mutable QStringList notes;
    mutable QList<int> weights;
    mutable bool stale = true;
    int noteRole = -1;
    int normalizedTextRole = -1;
    int normalizedNoteRole = -1;
    int rankRole = -1;
};
