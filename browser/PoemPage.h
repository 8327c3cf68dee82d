#pragma once

#include "page/PageContent.h"
#include "page/PageStyle.h"
#include "page/PoemLayout.h"
#include "prosody/CharMark.h"
#include "text/SearchText.h"

#include <QList>
#include <QScrollArea>
#include <QString>

class PoemCanvas;
class QLabel;

// The poem set as a page: the title, 〔dynasty〕 and the poet in the header, then the text
// centred, line by line (PoemLayout), the tone marks under its characters, and under the
// text the line of the form check ("formCheck"). It is laid out again for each width; a
// text that will not fit even shrunk scrolls sideways. Ctrl+C copies the text.
class PoemPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit PoemPage(QWidget *parent = nullptr);

    // The texts as they are to be shown (already in the display script).
    void setPoem(const QString &title, const QString &dynasty, const QString &poet,
                 const QString &text, const QString &basis = QString());
    // The characters to mark, as spans of the text.
    void setMarks(const QList<SearchText::Span> &spans);
    // The line being read aloud, as a span of the text, brought into view; length 0: none.
    void setSpokenLine(const SearchText::Span &line);
    SearchText::Span spokenLine() const { return content.spoken; }
    // The tone marks, at their places in the text as shown; none: no marks.
    void setToneMarks(const QList<CharMark> &marks);
    // The pinyin, at its places in the text as shown; none: none drawn. The room for it is
    // the style's (PageStyle::pinyin).
    void setPinyin(const QList<PinyinChoice> &pinyin);
    // The line under the text and its tip; empty: the line is hidden.
    void setFormCheck(const QString &text, const QString &tip = {});
    // The font the text is set in; the header's sizes follow it.
    void setStyle(const PageStyle &style);

    QString text() const { return content.text; }
    QList<SearchText::Span> markedSpans() const { return content.marks; }
    QLabel *header() const;
    QLabel *formCheck() const;
    PoemCanvas *canvas() const { return paper; }
    QList<CharMark> toneMarks() const { return content.tones; }
    QList<PinyinChoice> pinyin() const { return content.pinyin; }
    const PoemLayout &layout() const;

public slots:
    void copy();

signals:
    // Ctrl + mouse wheel: steps of text size, as the text panes ask for them.
    void zoomRequested(int steps);
    // A click on the line of the check (not a selection of its text).
    void formCheckClicked();
    // 复制带拼音: the view knows the pinyin also while the page shows none.
    void copyWithPinyinRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void showHeader();
    void relayout();
    // The marks of a search and the tone marks on a layout, the line of the check under it.
    void place(const PoemLayout &laid, int top);
    // The form line in view: under the text, or pinned to the foot of the view.
    void keepCheckInView();

    PoemCanvas *paper;
    PageStyle style;
    PageContent content;
    // The width the page was last laid out for and the text it then held.
    int laidWidth = -1;
    // Where the form line stands under the text, on the paper.
    int checkTop = 0;
    int wheelPending = 0;
};
