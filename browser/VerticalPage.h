#pragma once

#include "page/PageContent.h"
#include "page/PageStyle.h"
#include "page/VerticalLayout.h"
#include "prosody/CharMark.h"
#include "text/SearchText.h"

#include <QList>
#include <QScrollArea>
#include <QString>

class VerticalCanvas;

// The poem set down the page (竖排): columns from right to left, the title and the poet
// first (VerticalLayout), as high as the view; a poem of more columns than the view holds
// scrolls sideways, opening on its first, rightmost column, and the mouse wheel scrolls
// it sideways. Ctrl+C copies the text.
class VerticalPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit VerticalPage(QWidget *parent = nullptr);

    // The texts as they are to be shown (already in the display script).
    void setPoem(const QString &title, const QString &dynasty, const QString &poet,
                 const QString &text, const QString &basis = QString());
    void setMarks(const QList<SearchText::Span> &spans);
    // The line being read aloud, as a span of the text, brought into view; length 0: none.
    void setSpokenLine(const SearchText::Span &line);
    SearchText::Span spokenLine() const { return content.spoken; }
    // The tone marks of the text as shown; none to draw none.
    void setToneMarks(const QList<CharMark> &marks);
    // The pinyin of the text as shown, to the right of the characters; none to draw none.
    void setPinyin(const QList<PinyinChoice> &pinyin);
    void setStyle(const PageStyle &style);

    QString text() const { return content.text; }
    QList<SearchText::Span> markedSpans() const { return content.marks; }
    const VerticalLayout &layout() const;
    QList<PinyinChoice> pinyin() const { return content.pinyin; }

public slots:
    void copy();

signals:
    void zoomRequested(int steps);
    void copyWithPinyinRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout();
    // The first column in view: the page's right end.
    void toStart();

    VerticalCanvas *canvas;
    PageStyle style;
    PageContent content;
    QSize laidFor;
    int wheelPending = 0;
};
