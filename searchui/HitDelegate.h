#pragma once

#include <QStyledItemDelegate>

// Paints a cell of the search results with the words in it marked (the spans of
// SearchResultModel::SpansRole): bold, on a highlight colour. After the title of a poem
// that an anthology holds (SearchResultModel::AnthologiesRole) it draws a short mark,
// 「选」, whose tool tip names the anthologies: drawn, not written into the cell, so that
// the cell's text stays the title. After them, for a poem whose text the collection carries
// under another title or poet too (SearchResultModel::RepeatsRole), "（另见 N 处）", drawn
// the same way: the row stays the poem's own.
// the cell's text stays the title. A poem the reader has a note on gets 「批」 there too
// (SearchResultModel::NotedRole).
class HitDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The mark after the title, and its tool tip for the anthologies.
    static QString mark();
    static QString markToolTip(const QStringList &anthologies);
    static QString noteMark();
    // What is drawn after the cell's text: the marks it has, none for most cells.
    static QString markText(const QModelIndex &index);
    // Where the mark of the cell is drawn; empty for a cell without one.
    QRect markRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The note of the poems with the same text, and where it is drawn (empty for none).
    static QString repeatNote(int others);
    QRect repeatRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    struct Marks
    {
        QRect select;
        QRect repeat;
    };
    // Both marks of a cell, after its text, at the cell's end when the text fills it.
    Marks marksOf(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The text's own area in the cell, and how wide the text runs in it.
    QRect textArea(const QStyleOptionViewItem &opt) const;
};
