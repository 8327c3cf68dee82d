#include "browser/PoemView.h"

#include "browser/AnthologyNotes.h"
#include "browser/PaneZoom.h"
#include "browser/PoemPage.h"
#include "browser/TextPane.h"
#include "browser/VerticalPage.h"
#include "export/PoemExport.h"
#include "page/NotesFormat.h"
#include "page/PoemLayout.h"
#include "page/ToneMarkMap.h"
#include "prosody/PoemProsody.h"
#include "prosody/Strains.h"
#include "text/DisplayScript.h"
#include "text/SearchText.h"

#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Replaces a pane's text as a whole. One poem shown passes each level several times with
// the same text, and laying out a long biography again costs more than all the queries:
// a pane that still holds exactly what it was given last is left alone. One that the
// reader has edited since is replaced. True when the text was set.
bool setPane(QTextEdit *pane, const QString &text)
{
    static const char *const given = "lumoGivenText";
    const QVariant last = pane->property(given);
    if (last.isValid() && last.toString() == text && !pane->document()->isModified())
        return false;
    pane->setText(text);
    pane->document()->setModified(false);
    pane->setProperty(given, text);
    return true;
}

// Gives a font the size of `start` times `factor` at a zoom step, in points or pixels as
// `start` is given.
void zoomed(QFont &font, const QFont &start, double factor, int step)
{
    if (start.pointSizeF() > 0)
        font.setPointSizeF(PaneZoom::pointSize(start.pointSizeF() * factor, step));
    else
        font.setPixelSize(std::max(1, int(PaneZoom::pointSize(start.pixelSize() * factor, step))));
}

} // namespace

PoemView::PoemView(ReaderCore *reader, const DisplayScript *script, QWidget *parent)
    : QSplitter(parent), core(reader), display(script)
{
    // The page reads the poem; the text pane behind it keeps the text to edit and export.
    poemStack = new QStackedWidget(this);
    page = new PoemPage(poemStack);
    poemEdit = new TextPane(poemStack);
    poemEdit->setObjectName(QStringLiteral("Poem"));
    verticalPage = new VerticalPage(poemStack);
    poemStack->addWidget(page);
    poemStack->addWidget(verticalPage);
    poemStack->addWidget(poemEdit);
    poemStack->setCurrentWidget(page);
    vSplitter = new QSplitter(this);
    vSplitter->setOrientation(Qt::Vertical);
    memoEdit = new TextPane(vSplitter);
    memoEdit->setObjectName(QStringLiteral("Memo"));
    poetEdit = new TextPane(vSplitter);
    poetEdit->setObjectName(QStringLiteral("Poet"));

    connect(core, &ReaderCore::textShown, this, &PoemView::showText);
    connect(core, &ReaderCore::marksChanged, this, &PoemView::applyHighlight);
    for (TextPane *p : {poemEdit, memoEdit, poetEdit}) {
        connect(p, &TextPane::zoomRequested, this,
                [this](int steps) { setZoomStep(zoom + steps); });
    }
    connect(page, &PoemPage::zoomRequested, this, [this](int steps) { setZoomStep(zoom + steps); });
    connect(verticalPage, &VerticalPage::zoomRequested, this,
            [this](int steps) { setZoomStep(zoom + steps); });
    // The lists follow the script by themselves; the panes are given their texts again.
    connect(display, &DisplayScript::changed, this, &PoemView::showScript);
}

PoemView::~PoemView() = default;

void PoemView::changeFont(const QFont &font)
{
    for (TextPane *p : {poemEdit, memoEdit, poetEdit})
        p->setFont(font);
    // The panes' zoom is reckoned from this size.
    paneFont = font;
    applyZoom();
}

// ---- The panes' texts, in the display script --------------------------------------------

TextPane *PoemView::pane(ReaderCore::Pane which) const
{
    switch (which) {
    case ReaderCore::Pane::Poem:
        return poemEdit;
    case ReaderCore::Pane::Notes:
        return memoEdit;
    case ReaderCore::Pane::Biography:
        return poetEdit;
    }
    return nullptr;
}

void PoemView::showText(ReaderCore::Pane which, const QString &text)
{
    if (which == ReaderCore::Pane::Notes && !core->anthologies().isEmpty())
        showNotes();
    else if (setPane(pane(which), display->show(text)) && which == ReaderCore::Pane::Notes)
        formatNotes();
    // The page reads the text as the pane shows it: a stored text with markup in it (a
    // few hold <br>) shows as the pane shows it, not as its source.
    if (which == ReaderCore::Pane::Poem)
        fillPage(false);
    // The core gives the notes after the text: only then is the poem whole.
    if (which == ReaderCore::Pane::Notes)
        showProsody();
}

void PoemView::showNotes()
{
    // The anthologies' texts under the notes, never in the poem pane, which keeps the
    // poem's own text.
    AnthologyTexts shown = core->anthologies();
    for (AnthologyText &t : shown) {
        t.title = display->show(t.title);
        t.text = display->show(t.text);
    }
    if (setPane(memoEdit,
                AnthologyNotes::html(display->show(core->text(ReaderCore::Pane::Notes)),
                                     display->show(core->text(ReaderCore::Pane::Poem)), shown,
                                     core->marks())))
        formatNotes();
}

void PoemView::showScript()
{
    // As showing another poem does: a text the reader has edited is replaced too.
    for (const ReaderCore::Pane which :
         {ReaderCore::Pane::Poem, ReaderCore::Pane::Notes, ReaderCore::Pane::Biography})
        showText(which, core->text(which));
    stylePage();
    applyHighlight();
}

void PoemView::formatNotes()
{
    // Formats only, so the pane is no more modified than before.
    QTextDocument *notes = memoEdit->document();
    const bool modified = notes->isModified();
    NotesFormat::apply(notes, memoEdit->font());
    // The notes are the document's first lines, also with the anthologies' texts after them.
    const QString stored = core->text(ReaderCore::Pane::Notes);
    const int strains = Strains::firstLine(stored);
    if (strains >= 0)
        NotesFormat::setLinesVisible(notes, strains, int(stored.count(QLatin1Char('\n'))) + 1,
                                     !marking);
    notes->setModified(modified);
}

void PoemView::applyHighlight()
{
    QList<QTextEdit::ExtraSelection> marks;
    // Found in the text as shown, in whatever script: every place of the words, or the one
    // place a row of the concordance stands for.
    const auto spansIn = [this](const QString &text) {
        if (core->markedOccurrence() >= 0)
            return SearchText::findOccurrence(text, core->marks().value(0),
                                              core->markedOccurrence());
        return SearchText::find(text, core->marks());
    };
    for (const SearchText::Span &span : spansIn(poemEdit->toPlainText())) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(poemEdit->document());
        mark.cursor.setPosition(span.start);
        mark.cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(255, 224, 130));
        marks << mark;
    }
    poemEdit->setExtraSelections(marks);
    if (vertical)
        verticalPage->setMarks(spansIn(verticalPage->text()));
    else
        page->setMarks(spansIn(page->text()));
    // A poem found through an anthology's text shows the words there.
    if (!core->anthologies().isEmpty())
        showNotes();
}

// ---- The page, across or down, and its tone marks -----------------------------------------

void PoemView::fillPage(bool withMarks)
{
    // Only the page in view: the other is given the poem when it comes into view.
    const ShownPoem shown = core->poem();
    const QString text = poemEdit->toPlainText();
    if (vertical) {
        verticalPage->setPoem(display->show(shown.title), display->show(shown.dynasty),
                              display->show(shown.poet), text);
        if (withMarks)
            verticalPage->setMarks(SearchText::find(text, core->marks()));
    } else {
        page->setPoem(display->show(shown.title), display->show(shown.dynasty),
                      display->show(shown.poet), text);
        if (withMarks)
            page->setMarks(SearchText::find(text, core->marks()));
    }
}

void PoemView::showProsody()
{
    const QList<CharMark> marks = toneMarks();
    // The page in view draws them; the check's line is the page across's own.
    if (vertical) {
        verticalPage->setToneMarks(marks);
        return;
    }
    page->setToneMarks(marks);
    // A 古绝 or 古体 marks none of its departures: its line's tip names them.
    page->setFormCheck(marking ? prosody->check().text() : QString(),
                       marking ? prosody->check().tip() : QString());
}

QString PoemView::pageText() const
{
    return vertical ? verticalPage->text() : page->text();
}

SearchText::Span PoemView::spokenLine() const
{
    return vertical ? verticalPage->spokenLine() : page->spokenLine();
}

void PoemView::setSpokenLine(int start, int length)
{
    // Both pages: the one out of view drops it with its poem, or shows it when it comes.
    const SearchText::Span line{start, length};
    page->setSpokenLine(line);
    verticalPage->setSpokenLine(line);
}

FormCheck PoemView::formCheck() const
{
    return marking && prosody ? prosody->check() : FormCheck();
}

QList<CharMark> PoemView::toneMarks()
{
    if (!marking)
        return {};
    const ShownPoem shown = core->poem();
    const QStringList of{shown.key.dynastyNo, shown.text, shown.notes};
    if (!prosody || of != prosodyOf) {
        prosody = std::make_unique<PoemProsody>(PoemProsody::of(shown));
        prosodyOf = of;
    }
    return ToneMarkMap::onShown(prosody->marks(), shown.text, poemEdit->toPlainText());
}

void PoemView::setToneMarksShown(bool shown)
{
    if (shown == marking)
        return;
    marking = shown;
    formatNotes();
    showProsody();
}

void PoemView::setVertical(bool down)
{
    if (down == vertical)
        return;
    vertical = down;
    fillPage(true);
    showProsody();
    setEditing(editing);
}

void PoemView::setEditing(bool edit)
{
    editing = edit;
    poemStack->setCurrentWidget(edit           ? static_cast<QWidget *>(poemEdit)
                                    : vertical ? static_cast<QWidget *>(verticalPage)
                                               : page);
}

void PoemView::stylePage()
{
    PageStyle style;
    // A reading size, a little larger than the panes', and the serif of the script shown.
    style.font = paneFont;
    style.font.setFamily(
        PageStyle::serifFamily(display->script() == DisplayScript::Simplified, paneFont.family()));
    zoomed(style.font, paneFont, 1.5, zoom);
    pageStyle = style;
    page->setStyle(style);
    verticalPage->setStyle(style);
}

// ---- Zoom --------------------------------------------------------------------------------

void PoemView::zoomIn()
{
    setZoomStep(zoom + 1);
}

void PoemView::zoomOut()
{
    setZoomStep(zoom - 1);
}

void PoemView::zoomReset()
{
    setZoomStep(0);
}

void PoemView::setZoomStep(int step)
{
    step = PaneZoom::clamp(step);
    if (step == zoom)
        return;
    zoom = step;
    applyZoom();
    emit zoomChanged(zoom);
}

void PoemView::applyZoom()
{
    for (TextPane *p : {poemEdit, memoEdit, poetEdit}) {
        QFont f = paneFont;
        zoomed(f, paneFont, 1, zoom);
        p->setFont(f);
    }
    formatNotes();
    stylePage();
}

// ---- What goes out: the text, the sheets -------------------------------------------------

QString PoemView::title() const
{
    return display->show(core->poem().title);
}

QString PoemView::exportText() const
{
    return PoemExport::compose(poemEdit->toPlainText(), memoEdit->toPlainText(),
                               poetEdit->toPlainText());
}

PoemSheets::Poem PoemView::sheets()
{
    PoemSheets::Poem poem;
    const ShownPoem shown = core->poem();
    poem.title = display->show(shown.title);
    poem.byLine =
        PoemLayout::header(QString(), display->show(shown.dynasty), display->show(shown.poet))
            .value(0);
    poem.text = poemEdit->toPlainText();
    // The notes as the pane shows them: without the 平仄 block it hides while the page
    // marks the tones.
    QStringList notes;
    for (QTextBlock b = memoEdit->document()->begin(); b.isValid(); b = b.next())
        if (b.isVisible())
            notes << b.text();
    poem.notes = notes.join(QLatin1Char('\n'));
    poem.biography = poetEdit->toPlainText();
    poem.style = pageStyle;
    poem.notesFont = memoEdit->font();
    poem.vertical = vertical;
    poem.marks = SearchText::find(poem.text, core->marks());
    poem.tones = toneMarks();
    return poem;
}

QList<int> PoemView::notesSplit() const
{
    return vSplitter->sizes();
}

void PoemView::setSplits(const QList<int> &poem, const QList<int> &notes)
{
    if (poem.size() == count())
        setSizes(poem);
    if (notes.size() == vSplitter->count())
        vSplitter->setSizes(notes);
}
