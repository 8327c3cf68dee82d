#include "browser/PoemView.h"

#include "browser/AnthologyNotes.h"
#include "browser/PaneZoom.h"
#include "browser/PoemPage.h"
#include "browser/RepeatNotes.h"
#include "browser/TextPane.h"
#include "browser/VerticalPage.h"
#include "export/PoemExport.h"
#include "page/NotesFormat.h"
#include "page/PageContent.h"
#include "page/PoemLayout.h"
#include "page/ToneMarkMap.h"
#include "pinyin/PoemPinyin.h"
#include "print/HandoutNotes.h"
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "prosody/Strains.h"
#include "prosody/ToneTable.h"
#include "text/DisplayScript.h"
#include "text/SearchText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace {

// Replaces a pane's text as a whole. One poem shown passes each level several times with
// the same text, and laying out a long biography again costs more than all the queries:
// a pane that still holds exactly what it was given last is left alone. One that the
// reader has edited since is replaced. True when the text was set.
const char *const given = "lumoGivenText";
// The reader's note the notes pane was last given.
const char *const givenNote = "lumoGivenNote";
// The first block of the reader's note in the notes pane, which runs to the end; -1: none.
const char *const noteFrom = "lumoNoteFrom";

bool setPane(QTextEdit *pane, const QString &text)
{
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
    connect(page, &PoemPage::copyWithPinyinRequested, this, &PoemView::copyWithPinyin);
    connect(verticalPage, &VerticalPage::copyWithPinyinRequested, this, &PoemView::copyWithPinyin);
    // A poem of the notes' 重出 list, opened as a search's hit is.
    connect(memoEdit, &TextPane::linkClicked, this, [this](const QString &href) {
        if (const int id = RepeatNotes::idOf(href))
            emit repeatChosen(id);
    });
    connect(page, &PoemPage::zoomRequested, this, [this](int steps) { setZoomStep(zoom + steps); });
    connect(page, &PoemPage::formCheckClicked, this, &PoemView::checkLineClicked);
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
    // A note written or removed since the pane was given its text: given anew.
    if (which == ReaderCore::Pane::Notes
        && memoEdit->property(givenNote).toString() != core->note())
        memoEdit->setProperty(given, QVariant());
    if (which == ReaderCore::Pane::Notes
        && (!core->anthologies().isEmpty() || !core->repeats().isEmpty())) {
        showNotes();
    } else if (setPane(pane(which), display->show(text)) && which == ReaderCore::Pane::Notes) {
        appendReaderNote();
        formatNotes();
    }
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
    // The other texts under the notes, never in the poem pane, which keeps the poem's own
    // text; the 重出 after them.
    const AnthologyTexts listed = listedTexts();
    const QString notes = display->show(core->text(ReaderCore::Pane::Notes));
    RepeatedPoems repeats = core->repeats();
    for (RepeatedPoem &r : repeats) {
        r.title = display->show(r.title);
        r.poet = display->show(r.poet);
        r.corpus = display->show(r.corpus);
    }
    if (setPane(memoEdit,
                listed.isEmpty() && repeats.isEmpty()
                    ? notes
                    : AnthologyNotes::html(notes, pageText(), listed, core->marks())
                        + RepeatNotes::html(repeats))) {
        appendReaderNote();
        formatNotes();
    }
}

void PoemView::appendReaderNote()
{
    const QString note = core->note();
    memoEdit->setProperty(givenNote, note);
    QTextDocument *notes = memoEdit->document();
    if (note.isEmpty()) {
        memoEdit->setProperty(noteFrom, -1);
        return;
    }
    // The reader's own text as written, in no display script.
    QTextCursor at(notes);
    at.movePosition(QTextCursor::End);
    if (!notes->isEmpty())
        at.insertBlock();
    memoEdit->setProperty(noteFrom, at.blockNumber());
    at.insertText(tr("我的批注"));
    for (const QString &line : note.split(QLatin1Char('\n'))) {
        at.insertBlock();
        at.insertText(line);
    }
    notes->setModified(false);
}

void PoemView::styleReaderNote()
{
    const int from =
        memoEdit->property(noteFrom).isValid() ? memoEdit->property(noteFrom).toInt() : -1;
    QTextDocument *notes = memoEdit->document();
    QTextBlock head = notes->findBlockByNumber(from);
    if (from < 0 || !head.isValid())
        return;
    // Not a line of the notes' last section: set apart, under a head of its own.
    QTextCursor at(notes);
    for (QTextBlock b = head; b.isValid(); b = b.next()) {
        QTextBlockFormat plain;
        if (b == head && from > 0)
            plain.setTopMargin(QFontMetrics(memoEdit->font()).height() * 2 / 3);
        at.setPosition(b.position());
        at.setBlockFormat(plain);
    }
    at.setPosition(head.position());
    at.setPosition(head.position() + head.length() - 1, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    at.mergeCharFormat(bold);
}

QString PoemView::notesText(bool visibleOnly) const
{
    const QVariant from = memoEdit->property(noteFrom);
    const int end = from.isValid() && from.toInt() >= 0 ? from.toInt() : INT_MAX;
    QStringList lines;
    for (QTextBlock b = memoEdit->document()->begin(); b.isValid() && b.blockNumber() < end;
         b = b.next())
        if (!visibleOnly || b.isVisible())
            lines << b.text();
    return lines.join(QLatin1Char('\n'));
}

AnthologyTexts PoemView::listedTexts() const
{
    const AnthologyTexts stored = core->anthologies();
    const int onPage = shownAnthology();
    AnthologyTexts all;
    if (onPage >= 0)
        all << AnthologyText{BaseText::corpusName(), display->show(core->poem().title),
                             poemEdit->toPlainText()};
    for (int i = 0; i < stored.size(); ++i)
        if (i != onPage)
            all << AnthologyText{stored.at(i).source, display->show(stored.at(i).title),
                                 display->show(stored.at(i).text)};
    const QString shown = pageText();
    AnthologyTexts listed;
    for (const AnthologyText &t : std::as_const(all)) {
        if (BaseText::sameText(t.text, shown))
            continue;
        const bool again = std::any_of(listed.cbegin(), listed.cend(), [&](const AnthologyText &l) {
            return BaseText::sameText(l.text, t.text);
        });
        if (!again)
            listed << t;
    }
    return listed;
}

int PoemView::shownAnthology() const
{
    // A concordance row's place counts in the collection's text.
    if (baseChoice != BaseText::Choice::Anthology || core->markedOccurrence() >= 0)
        return -1;
    return BaseText::pick(core->anthologies());
}

QString PoemView::pageText() const
{
    const int a = shownAnthology();
    return a >= 0 ? display->show(core->anthologies().at(a).text) : poemEdit->toPlainText();
}

QString PoemView::pageTitle() const
{
    const int a = shownAnthology();
    const QString title = a >= 0 ? core->anthologies().at(a).title.trimmed() : QString();
    return display->show(title.isEmpty() ? core->poem().title : title);
}

QString PoemView::pageBasis() const
{
    const int a = shownAnthology();
    return a >= 0 ? display->show(BaseText::basis(core->anthologies().at(a).source)) : QString();
}

void PoemView::setBaseText(BaseText::Choice choice)
{
    if (choice == baseChoice)
        return;
    baseChoice = choice;
    // Only a poem with a text of an anthology's own looks otherwise.
    if (core->anthologies().isEmpty())
        return;
    fillPage(true);
    showNotes();
    showProsody();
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
    styleReaderNote();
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
    // A row of the concordance opened puts the collection's text back on the page.
    if (pageAnthology != shownAnthology()) {
        fillPage(false);
        showProsody();
    }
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
    if (!core->anthologies().isEmpty() || !core->repeats().isEmpty())
        showNotes();
}

// ---- The page, across or down, and its tone marks -----------------------------------------

void PoemView::fillPage(bool withMarks)
{
    // Only the page in view: the other is given the poem when it comes into view.
    const ShownPoem shown = core->poem();
    pageAnthology = shownAnthology();
    const QString text = pageText();
    const QString title = pageTitle();
    const QString basis = pageBasis();
    if (vertical) {
        verticalPage->setPoem(title, display->show(shown.dynasty), display->show(shown.poet), text,
                              basis);
        if (withMarks)
            verticalPage->setMarks(SearchText::find(text, core->marks()));
    } else {
        page->setPoem(title, display->show(shown.dynasty), display->show(shown.poet), text, basis);
        if (withMarks)
            page->setMarks(SearchText::find(text, core->marks()));
    }
}

void PoemView::showProsody()
{
    const QList<CharMark> marks = toneMarks();
    const QList<PinyinChoice> syllables = pinyin();
    // The page in view draws them; the check's line is the page across's own.
    if (vertical) {
        verticalPage->setToneMarks(marks);
        verticalPage->setPinyin(syllables);
        return;
    }
    page->setToneMarks(marks);
    page->setPinyin(syllables);
    // A 古绝 or 古体 marks none of its departures: its line's tip names them. A 词 has the
    // line of its tune's check instead, with the form's pattern as its tip.
    const bool tune = marking && prosody->check().text().isEmpty();
    page->setFormCheck(!marking   ? QString()
                           : tune ? tuned.text()
                                  : prosody->check().text(),
                       !marking   ? QString()
                           : tune ? tuned.tip()
                                  : prosody->check().tip());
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

TuneCheck PoemView::tuneCheck() const
{
    return marking && prosody ? tuned : TuneCheck();
}

QString PoemView::storedText() const
{
    const int a = shownAnthology();
    return a >= 0 ? core->poem().anthologies.at(a).text : core->poem().text;
}

const PoemProsody &PoemView::shownProsody()
{
    const ShownPoem shown = core->poem();
    // An anthology's text by the readings alone: the pattern in the notes is the
    // collection's text's.
    const int a = shownAnthology();
    const QString stored = a >= 0 ? shown.anthologies.at(a).text : shown.text;
    const QString strains = a >= 0 ? QString() : Strains::fromNotes(shown.notes);
    const QStringList of{shown.key.dynastyNo, stored, strains, shown.notes};
    if (!prosody || of != prosodyOf) {
        prosody = std::make_unique<PoemProsody>(
            a >= 0 ? PoemProsody::of(stored, strains, PoemProsody::genreOf(shown),
                                     ToneTable::standard(), RhymeBook::standard())
                   : PoemProsody::of(shown));
        prosodyOf = of;
        marked = prosody->marks();
        // A 词 against its tune, on the same marks and the text the page shows: its rhymes
        // and departures join the marks.
        ShownPoem onPage = shown;
        onPage.text = stored;
        tuned = prosody->genre() == PoemProsody::Genre::CiQu ? TuneCheck::of(onPage, marked)
                                                             : TuneCheck();
    }
    return *prosody;
}

QList<CharMark> PoemView::toneMarks()
{
    if (!marking)
        return {};
    shownProsody();
    return ToneMarkMap::onShown(marked, storedText(), pageText());
}

QList<PinyinChoice> PoemView::pinyinOfShown()
{
    const ShownPoem shown = core->poem();
    const QString stored = storedText();
    const QStringList of{shown.key.dynastyNo, stored, shown.notes};
    if (of != pinyinFor) {
        // The form decides at the slots of the pattern its check chose, as the marks say; a
        // 词's at the firm slots of its tune.
        const PoemProsody &p = shownProsody();
        storedPinyin = tuned.characters.isEmpty()
            ? PoemPinyin::of(stored, p.check(), marked)
            : PoemPinyin::of(stored, tuned.firmTones(stored), marked);
        pinyinFor = of;
    }
    return ToneMarkMap::onShown(storedPinyin, stored, pageText());
}

QList<PinyinChoice> PoemView::pinyin()
{
    return pinyinOn ? pinyinOfShown() : QList<PinyinChoice>();
}

void PoemView::setPinyinShown(bool shown)
{
    if (shown == pinyinOn)
        return;
    pinyinOn = shown;
    // The rows and columns make room for it, or give it back.
    stylePage();
    showProsody();
}

void PoemView::copyWithPinyin()
{
    QApplication::clipboard()->setText(PoemPinyin::withPinyin(pageText(), pinyinOfShown()));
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
    style.pinyin = pinyinOn;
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

void PoemView::addPageAction(QAction *action)
{
    page->addAction(action);
    verticalPage->addAction(action);
}

QString PoemView::exportText() const
{
    return PoemExport::compose(poemEdit->toPlainText(),
                               core->note().isEmpty() ? memoEdit->toPlainText() : notesText(false),
                               poetEdit->toPlainText());
}

QString PoemView::handoutText(bool withReaderNote) const
{
    const ShownPoem shown = core->poem();
    // The reader's note as the pane shows it (it ends the pane), or left out.
    const QString notes =
        core->note().isEmpty() || withReaderNote ? memoEdit->toPlainText() : notesText(false);
    return PoemExport::composeHandout(
        {pageTitle(),
         PoemLayout::header(QString(), display->show(shown.dynasty), display->show(shown.poet))
             .value(0),
         pageBasis(), pageText(), notes, poetEdit->toPlainText()});
}

PoemSheets::Poem PoemView::sheets(const HandoutOptions &options)
{
    PoemSheets::Poem poem;
    const ShownPoem shown = core->poem();
    poem.title = pageTitle();
    poem.byLine =
        PageContent::byLineOf(display->show(shown.dynasty), display->show(shown.poet), pageBasis());
    poem.text = pageText();
    // The sections chosen, as the pane shows them: the 平仄 block only while the page
    // does not mark the tones. A stored note with markup in it prints as the pane shows it.
    QString notes = display->show(HandoutNotes::of(shown.notes, options, !marking));
    if (Qt::mightBeRichText(notes)) {
        QTextDocument rich;
        rich.setHtml(notes);
        notes = rich.toPlainText();
    }
    QStringList parts;
    if (!notes.trimmed().isEmpty())
        parts << notes;
    if (options.anthologies)
        for (const AnthologyText &t : listedTexts())
            parts << AnthologyNotes::heading(t.source, t.title) + QLatin1Char('\n') + t.text;
    if (options.readerNote && !core->note().isEmpty())
        parts << tr("我的批注") + QLatin1Char('\n') + core->note();
    poem.notes = parts.join(QLatin1Char('\n'));
    if (options.biography)
        poem.biography = poetEdit->toPlainText();
    poem.style = pageStyle;
    poem.notesFont = memoEdit->font();
    poem.vertical = vertical;
    if (options.searchMarks)
        poem.marks = SearchText::find(poem.text, core->marks());
    if (options.toneMarks)
        poem.tones = toneMarks();
    poem.onePage = options.onePage;
    poem.pinyin = options.pinyin ? pinyin() : QList<PinyinChoice>();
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
