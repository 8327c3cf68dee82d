#pragma once

#include "page/BaseText.h"
#include "page/PageStyle.h"
#include "pinyin/PinyinChoice.h"
#include "print/HandoutOptions.h"
#include "print/PoemSheets.h"
#include "prosody/CharMark.h"
#include "prosody/FormCheck.h"
#include "reader/ReaderCore.h"
#include "text/SearchText.h"
#include "tunes/TuneCheck.h"

#include <QFont>
#include <QList>
#include <QSplitter>
#include <QString>
#include <QStringList>

#include <memory>

class DisplayScript;
class PoemPage;
class QAction;
class PoemProsody;
class QStackedWidget;
class TextPane;
class VerticalPage;

// The poem as read, beside its notes and its poet's biography: the page across (横排) or
// down (竖排), or in their place the poem's text to edit (编辑诗文); the searched words and
// the tone marks on them, the 平仄 block of the notes hidden while the page marks the
// tones, and the panes' text size. Everything it shows is the core's, in the display
// script; it runs no statement.
//
// It holds the three panes, not only the poem's: the zoom, the notes' format, the sheets
// on paper and the text export all act on the three together.
class PoemView : public QSplitter
{
    Q_OBJECT

public:
    PoemView(ReaderCore *core, const DisplayScript *display, QWidget *parent);
    ~PoemView() override;

    // The panes' start size, from which their zoom is reckoned; the panes take it at once.
    void changeFont(const QFont &font);

    // The panes' text size, in steps of PaneZoom around the start size.
    int zoomStep() const { return zoom; }
    // Whether the poem's editable text pane shows in the page's place.
    bool isEditing() const { return editing; }
    // Whether the page is set down the page (竖排) rather than across (横排).
    bool isVertical() const { return vertical; }
    // Whether the page marks the tones under the characters and checks regulated verse;
    // while it does, the notes pane hides the 平仄 block, which says the same.
    bool toneMarksShown() const { return marking; }
    static constexpr bool toneMarksAtStart = true;
    // Whether the page shows the pinyin over the characters (to their right down the page).
    bool pinyinShown() const { return pinyinOn; }
    static constexpr bool pinyinAtStart = false;
    // The check of the poem on show, as its line shows it; none while the marks are off.
    FormCheck formCheck() const;
    // The check of the 词 on show against its tune; none while the marks are off, and for
    // a 诗 or a 曲.
    TuneCheck tuneCheck() const;
    // 查看 → 底本: the text the page, the print and the PDF show.
    BaseText::Choice baseText() const { return baseChoice; }
    // The anthology text on the page (an index into the core's anthologies), or -1 for
    // the collection's own: under 选本 the one BaseText picks, except while a mark stands
    // at a place of the collection's text (a row of the concordance opened).
    int shownAnthology() const;
    // The poem's text as the page shows it, in the display script: also what is read aloud.
    QString pageText() const;

    // A command on the poem on show, offered in the page's context menu, across and down.
    void addPageAction(QAction *action);

    // The line being read aloud, as a span of pageText(); length 0: none.
    SearchText::Span spokenLine() const;

    // The poem's title as shown.
    QString title() const;
    // What the text export writes: the three panes' plain texts as they now stand, the
    // reader's note left out.
    QString exportText() const;
    // What the handout's text export (讲义文本) writes: the title, the poet's line, the text
    // as the page shows it, the notes (the reader's note only when asked for) and the
    // biography.
    QString handoutText(bool withReaderNote = false) const;
    // The page as shown, with what the handout holds, as sheets to print.
    PoemSheets::Poem sheets(const HandoutOptions &options = HandoutOptions());

    // The share of space between the poem and the notes with the biography, and between
    // the notes and the biography, for the window to keep.
    QList<int> poemSplit() const { return sizes(); }
    QList<int> notesSplit() const;
    void setSplits(const QList<int> &poem, const QList<int> &notes);

public slots:
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // Clamped to the range of PaneZoom.
    void setZoomStep(int step);
    // Shows the poem's text pane (true) or the page (false) in the same place.
    void setEditing(bool edit);
    // 竖排 (true) or 横排 (false).
    void setVertical(bool down);
    // The tone marks on the page, across and down, and on paper.
    void setToneMarksShown(bool shown);
    void setBaseText(BaseText::Choice choice);
    // The pinyin on the page, across and down, and on paper.
    void setPinyinShown(bool shown);
    // 复制带拼音: the text as shown, each line under its pinyin.
    void copyWithPinyin();
    // Marks the line being read aloud on the page, across and down; length 0: none.
    void setSpokenLine(int start, int length);

signals:
    void zoomChanged(int step);
    // The reader clicked the line under the poem.
    void checkLineClicked();
    // A poem of the notes' 重出 list clicked, by its running number.
    void repeatChosen(int id);

private:
    TextPane *pane(ReaderCore::Pane which) const;
    // Gives a pane the core's text as stored, shown in the display script.
    void showText(ReaderCore::Pane which, const QString &text);
    // The notes pane with the anthologies' own texts of the poem.
    void showNotes();
    // The reader's own note (批注) under the notes, in blocks of its own that the exports
    // leave out: the handout's choice includes it, from ReaderCore::note().
    void appendReaderNote();
    void styleReaderNote();
    // The notes pane's text without the reader's note; `visibleOnly`: without the blocks
    // it hides too.
    QString notesText(bool visibleOnly) const;
    void showScript();
    void applyZoom();
    // Marks the searched words in the poem pane, as extra selections: the text stays.
    void applyHighlight();
    void stylePage();
    // The tone marks and the check of the poem on show, on the page as it shows the text.
    void showProsody();
    // The notes' heads and lists, the 平仄 block hidden while the page marks the tones.
    void formatNotes();
    // The page in view given the poem, and its searched words when asked.
    void fillPage(bool withMarks);
    // The tone marks of the poem on show, on its text as shown; none while they are off.
    QList<CharMark> toneMarks();
    // The texts the notes list beside the one on the page, in the display script: the
    // collection's own while an anthology's is shown, and the anthologies' others, each
    // once and none equal to the page's text but for punctuation.
    AnthologyTexts listedTexts() const;
    // The header's title and basis of the text on the page, in the display script.
    QString pageTitle() const;
    QString pageBasis() const;
    // The marks and the check of the poem on show, worked out once for it.
    const PoemProsody &shownProsody();
    // The stored text of the text on the page: an anthology's under 选本, else the collection's.
    QString storedText() const;
    // The pinyin of the poem on show, on its text as shown, whether shown or not.
    QList<PinyinChoice> pinyinOfShown();
    // The same, none while the pinyin is off.
    QList<PinyinChoice> pinyin();

    ReaderCore *core;
    const DisplayScript *display;
    // The page and the poem's text pane, one of them in view.
    QStackedWidget *poemStack = nullptr;
    PoemPage *page = nullptr;
    VerticalPage *verticalPage = nullptr;
    TextPane *poemEdit = nullptr;
    QSplitter *vSplitter = nullptr;
    TextPane *memoEdit = nullptr;
    TextPane *poetEdit = nullptr;
    QFont paneFont;
    int zoom = 0;
    bool editing = false;
    bool vertical = false;
    PageStyle pageStyle;
    bool marking = toneMarksAtStart;
    BaseText::Choice baseChoice = BaseText::Choice::Corpus;
    // The anthology text the page was last given (shownAnthology()).
    int pageAnthology = -1;
    // Worked out once for each poem shown, not at each paint or script: the poem it was
    // made for (its stored text, notes and collection).
    std::unique_ptr<PoemProsody> prosody;
    QStringList prosodyOf;
    // Its marks, with a 词's rhymes and departures from its tune, and that check.
    QList<CharMark> marked;
    TuneCheck tuned;
    bool pinyinOn = pinyinAtStart;
    // The pinyin of the stored text, for the poem `pinyinFor` names.
    QList<PinyinChoice> storedPinyin;
    QStringList pinyinFor;
};
