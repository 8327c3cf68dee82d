#include "browser/LumoWidget.h"

#include "browser/AnthologyNotes.h"
#include "browser/CatalogueBox.h"
#include "browser/CatalogueCombo.h"
#include "browser/ExportName.h"
#include "browser/PaneZoom.h"
#include "browser/PoemExport.h"
#include "browser/PoemPage.h"
#include "browser/TextPane.h"
#include "browser/VerticalPage.h"
#include "dialogs/BMDialog.h"
#include "page/NotesFormat.h"
#include "page/PageStyle.h"
#include "page/PoemLayout.h"
#include "page/ToneMarkMap.h"
#include "print/PdfFile.h"
#include "prosody/PoemProsody.h"
#include "prosody/Strains.h"
#include "reader/CatalogueList.h"
#include "text/DisplayScript.h"
#include "text/SearchText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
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

LumoWidget::LumoWidget(std::unique_ptr<ReaderCore> reader, QWidget *parent, const char *name)
    : QWidget(parent), core(reader.release()), display(std::make_unique<DisplayScript>())
{
    setObjectName(QLatin1String(name));
    QFont enlarged = font();
    enlarged.setPointSize(int(enlarged.pointSize() * 1.4));
    setFont(enlarged);
    if (!core)
        return;
    core->setParent(this);
    buildView();
    changeFont(enlarged);
    forwardReports();
}

LumoWidget::~LumoWidget() = default;

void LumoWidget::buildView()
{
    gridLayout = new QGridLayout(this);
    gridLayout->setContentsMargins(10, 10, 10, 10);
    gridLayout->setSpacing(5);
    gridLayout->setRowStretch(0, 10);
    gridLayout->setRowStretch(1, 20);

    dynastyBox = new CatalogueCombo(this);
    dynastyBox->setObjectName(QStringLiteral("dynasty"));
    poetBox = new CatalogueCombo(this);
    poetBox->setObjectName(QStringLiteral("poet"));
    poemBox = new CatalogueCombo(this);
    poemBox->setObjectName(QStringLiteral("caption"));
    (new CatalogueBox(dynastyBox, core->dynasties(), display.get()))->showSizes();
    // 宋 lists about 9,800 poets and 陸游 about 9,400 poems: typing narrows them.
    auto *poets = new CatalogueBox(poetBox, core->poets(), display.get());
    poets->rankBySize();
    poets->filterAsTyped();
    auto *poems = new CatalogueBox(poemBox, core->poems(), display.get());
    poems->showOpenings();
    poems->filterAsTyped();
    gridLayout->addWidget(dynastyBox, 0, 0, 1, 2);
    gridLayout->addWidget(poetBox, 0, 2, 1, 2);
    gridLayout->addWidget(poemBox, 0, 4, 1, 3);

    hSplitter = new QSplitter(this);
    // The page reads the poem; the text pane behind it keeps the text to edit and export.
    poemStack = new QStackedWidget(hSplitter);
    page = new PoemPage(poemStack);
    poemEdit = new TextPane(poemStack);
    poemEdit->setObjectName(QStringLiteral("Poem"));
    verticalPage = new VerticalPage(poemStack);
    poemStack->addWidget(page);
    poemStack->addWidget(verticalPage);
    poemStack->addWidget(poemEdit);
    poemStack->setCurrentWidget(page);
    vSplitter = new QSplitter(hSplitter);
    vSplitter->setOrientation(Qt::Vertical);
    memoEdit = new TextPane(vSplitter);
    memoEdit->setObjectName(QStringLiteral("Memo"));
    poetEdit = new TextPane(vSplitter);
    poetEdit->setObjectName(QStringLiteral("Poet"));
    gridLayout->addWidget(hSplitter, 1, 0, 1, 10);
}

// The core's reports are the widget's, in the order the core makes them.
void LumoWidget::forwardReports()
{
    connect(core, &ReaderCore::poemCount, this, &LumoWidget::poemCount);
    connect(core, &ReaderCore::poetCount, this, &LumoWidget::poetCount);
    connect(core, &ReaderCore::poemIndex, this, &LumoWidget::poemIndex);
    connect(core, &ReaderCore::historyPrevEnabled, this, &LumoWidget::historyPrevEnabled);
    connect(core, &ReaderCore::historyNextEnabled, this, &LumoWidget::historyNextEnabled);
    connect(core, &ReaderCore::recordFirstEnabled, this, &LumoWidget::recordFirstEnabled);
    connect(core, &ReaderCore::recordPrevEnabled, this, &LumoWidget::recordPrevEnabled);
    connect(core, &ReaderCore::recordNextEnabled, this, &LumoWidget::recordNextEnabled);
    connect(core, &ReaderCore::recordLastEnabled, this, &LumoWidget::recordLastEnabled);
    connect(core, &ReaderCore::bookmarkChanged, this, &LumoWidget::bookmarkChanged);
    connect(core, &ReaderCore::bookmarkAdded, this, &LumoWidget::bookmarkAdded);
    connect(core, &ReaderCore::databaseError, this, &LumoWidget::databaseError);
    connect(core, &ReaderCore::databaseAnswered, this, &LumoWidget::databaseAnswered);
    connect(core, &ReaderCore::textShown, this, &LumoWidget::showText);
    connect(core, &ReaderCore::marksChanged, this, &LumoWidget::applyHighlight);

    connect(dynastyBox, &QComboBox::activated, this, &LumoWidget::dynastyActivated);
    connect(poetBox, &QComboBox::activated, this, &LumoWidget::poetActivated);
    connect(poemBox, &QComboBox::activated, this, &LumoWidget::poemActivated);
    for (TextPane *p : {poemEdit, memoEdit, poetEdit}) {
        connect(p, &TextPane::zoomRequested, this,
                [this](int steps) { setZoomStep(zoom + steps); });
    }
    connect(page, &PoemPage::zoomRequested, this, [this](int steps) { setZoomStep(zoom + steps); });
    connect(verticalPage, &VerticalPage::zoomRequested, this,
            [this](int steps) { setZoomStep(zoom + steps); });
    // The lists follow the script by themselves; the panes are given their texts again.
    connect(display.get(), &DisplayScript::changed, this, &LumoWidget::showScript);
}

void LumoWidget::changeFont(QFont font)
{
    for (QWidget *w : std::initializer_list<QWidget *>{dynastyBox, poetBox, poemBox, poemEdit,
                                                       memoEdit, poetEdit}) {
        if (w)
            w->setFont(font);
    }
    // The panes' zoom is reckoned from this size.
    paneFont = font;
    applyZoom();
}

// ---- Display script and text size ------------------------------------------------------

TextPane *LumoWidget::pane(ReaderCore::Pane which) const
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

void LumoWidget::showText(ReaderCore::Pane which, const QString &text)
{
    if (which == ReaderCore::Pane::Notes && !core->anthologies().isEmpty())
        showNotes();
    else if (setPane(pane(which), display->show(text)) && which == ReaderCore::Pane::Notes)
        formatNotes();
    if (which == ReaderCore::Pane::Poem)
        showPage();
    // The core gives the notes after the text: only then is the poem whole.
    if (which == ReaderCore::Pane::Notes)
        showProsody();
}

void LumoWidget::showProsody()
{
    if (!page)
        return;
    const QList<CharMark> marks = toneMarks();
    // The page in view draws them; the check's line is the page across's own.
    if (vertical) {
        verticalPage->setToneMarks(marks);
        return;
    }
    page->setToneMarks(marks);
    page->setFormCheck(marking ? prosody->check().text() : QString());
}

QList<CharMark> LumoWidget::toneMarks()
{
    if (!marking || !core)
        return {};
    const ShownPoem shown = core->poem();
    const QStringList of{shown.key.dynastyNo, shown.text, shown.notes};
    if (!prosody || of != prosodyOf) {
        prosody = std::make_unique<PoemProsody>(PoemProsody::of(shown));
        prosodyOf = of;
    }
    return ToneMarkMap::onShown(prosody->marks(), shown.text, poemEdit->toPlainText());
}

void LumoWidget::formatNotes()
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

void LumoWidget::setToneMarksShown(bool shown)
{
    if (shown == marking)
        return;
    marking = shown;
    if (!core)
        return;
    formatNotes();
    showProsody();
}

void LumoWidget::showPage()
{
    // The page reads the text as the pane shows it: a stored text with markup in it (a
    // few hold <br>) shows as the pane shows it, not as its source.
    fillPage(false);
}

void LumoWidget::fillPage(bool withMarks)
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

void LumoWidget::setVertical(bool down)
{
    if (down == vertical)
        return;
    vertical = down;
    if (!core)
        return;
    fillPage(true);
    showProsody();
    setEditing(editing);
}

PoemSheets::Poem LumoWidget::sheets()
{
    PoemSheets::Poem poem;
    if (!core)
        return poem;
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

bool LumoWidget::printTo(QPagedPaintDevice *device, DrawnText *record)
{
    return core && PoemSheets::paint(device, sheets(), record) > 0;
}

QString LumoWidget::writePdf(const QString &fileName)
{
    return PdfFile::write(fileName, sheets());
}

void LumoWidget::stylePage()
{
    if (!page)
        return;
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

void LumoWidget::setEditing(bool edit)
{
    editing = edit;
    if (poemStack)
        poemStack->setCurrentWidget(edit           ? static_cast<QWidget *>(poemEdit)
                                        : vertical ? static_cast<QWidget *>(verticalPage)
                                                   : page);
}

void LumoWidget::showNotes()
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

void LumoWidget::showScript()
{
    // As showing another poem does: a text the reader has edited is replaced too.
    if (!core)
        return;
    for (const ReaderCore::Pane which :
         {ReaderCore::Pane::Poem, ReaderCore::Pane::Notes, ReaderCore::Pane::Biography})
        showText(which, core->text(which));
    stylePage();
    applyHighlight();
}

void LumoWidget::applyHighlight()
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

void LumoWidget::zoomIn()
{
    setZoomStep(zoom + 1);
}

void LumoWidget::zoomOut()
{
    setZoomStep(zoom - 1);
}

void LumoWidget::zoomReset()
{
    setZoomStep(0);
}

void LumoWidget::setZoomStep(int step)
{
    step = PaneZoom::clamp(step);
    if (step == zoom)
        return;
    zoom = step;
    applyZoom();
    emit zoomChanged(zoom);
}

void LumoWidget::applyZoom()
{
    for (TextPane *p : {poemEdit, memoEdit, poetEdit}) {
        if (!p)
            continue;
        QFont f = paneFont;
        zoomed(f, paneFont, 1, zoom);
        p->setFont(f);
    }
    if (memoEdit)
        formatNotes();
    stylePage();
}

QList<int> LumoWidget::poemSplit() const
{
    return hSplitter ? hSplitter->sizes() : QList<int>();
}

QList<int> LumoWidget::notesSplit() const
{
    return vSplitter ? vSplitter->sizes() : QList<int>();
}

void LumoWidget::setSplits(const QList<int> &poem, const QList<int> &notes)
{
    if (hSplitter && poem.size() == hSplitter->count())
        hSplitter->setSizes(poem);
    if (vSplitter && notes.size() == vSplitter->count())
        vSplitter->setSizes(notes);
}

// ---- Commands, carried out by the core ----------------------------------------------------

void LumoWidget::initialize()
{
    command(&ReaderCore::initialize);
}

void LumoWidget::dynastyActivated(int index)
{
    command(&ReaderCore::dynastyActivated, index);
}

void LumoWidget::poetActivated(int index)
{
    command(&ReaderCore::poetActivated, index);
}

void LumoWidget::poemActivated(int index)
{
    command(&ReaderCore::poemActivated, index);
}

void LumoWidget::loadHistory()
{
    command(&ReaderCore::loadHistory);
}

void LumoWidget::addHistory()
{
    command(&ReaderCore::addHistory);
}

void LumoWidget::history()
{
    command(&ReaderCore::history);
}

void LumoWidget::historyPrev()
{
    command(&ReaderCore::historyPrev);
}

void LumoWidget::historyNext()
{
    command(&ReaderCore::historyNext);
}

void LumoWidget::clearHistory()
{
    command(&ReaderCore::clearHistory);
}

void LumoWidget::record()
{
    command(&ReaderCore::record);
}

void LumoWidget::recordFirst()
{
    command(&ReaderCore::recordFirst);
}

void LumoWidget::recordPrev()
{
    command(&ReaderCore::recordPrev);
}

void LumoWidget::recordNext()
{
    command(&ReaderCore::recordNext);
}

void LumoWidget::recordLast()
{
    command(&ReaderCore::recordLast);
}

void LumoWidget::recordRandom()
{
    command(&ReaderCore::recordRandom);
}

void LumoWidget::recordNumberChosen(int number)
{
    command(&ReaderCore::recordNumberChosen, number);
}

void LumoWidget::bookmark()
{
    command(&ReaderCore::bookmark);
}

void LumoWidget::addBookmark()
{
    command(&ReaderCore::addBookmark);
}

void LumoWidget::deleteBookmarks(const BookmarkList &checked)
{
    command(&ReaderCore::deleteBookmarks, checked);
}

void LumoWidget::clearBookmark()
{
    command(&ReaderCore::clearBookmark);
}

void LumoWidget::selectBookmark(Bookmark bm)
{
    command(&ReaderCore::selectBookmark, bm);
}

// ---- Commands that ask first --------------------------------------------------------------

void LumoWidget::recordNumber()
{
    if (!core)
        return;
    bool ok = false;
    const int number = QInputDialog::getInt(this, tr("Lumo Qt版"), tr("请输入你要看的作品编号："),
                                            core->runningNumber(), core->firstNumber(),
                                            core->lastNumber(), 1, &ok);
    if (ok)
        recordNumberChosen(number);
}

void LumoWidget::modifyBookmark()
{
    auto *dialog = new BMDialog(this, "bmdialog");
    dialog->setDisplayScript(display.get());
    dialog->setBookmarks(core ? core->bookmarkList() : BookmarkList());
    if (dialog->exec() == QDialog::Accepted)
        deleteBookmarks(dialog->checkedBookmarks());
    delete dialog;
}

QString LumoWidget::exportText()
{
    if (!poemEdit)
        return QString();
    return PoemExport::compose(poemEdit->toPlainText(), memoEdit->toPlainText(),
                               poetEdit->toPlainText());
}

QString LumoWidget::writeExport(const QString &fileName, const QString &text)
{
    return PoemExport::write(fileName, text);
}

void LumoWidget::educe()
{
    if (!core)
        return;
    const QString text = exportText();

    QFileDialog dialog(this, tr("Lumo Qt版"));
    // A save dialog takes a new name in every file chooser; the overwrite question below
    // is the only one asked.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only offered: no suffix is added to the name the reader types.
    dialog.setNameFilters({tr("文本文件 (*.txt)"), tr("所有文件 (*)")});
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(ExportName::startFolder(lastExportFolder));
    dialog.selectFile(ExportName::suggest(display->show(core->poem().title)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString fileName = dialog.selectedFiles().value(0);
    if (fileName.isEmpty())
        return;
    if (QFile::exists(fileName)) {
        QMessageBox ask(QMessageBox::Warning, tr("Lumo Qt版"), tr("这个文件已经存在，覆盖它？"),
                        QMessageBox::NoButton, nullptr);
        QPushButton *yes = ask.addButton(tr("确定"), QMessageBox::AcceptRole);
        QPushButton *no = ask.addButton(tr("取消"), QMessageBox::RejectRole);
        ask.setDefaultButton(yes);
        ask.setEscapeButton(no);
        ask.exec();
        if (ask.clickedButton() != yes)
            return;
    }
    const QString error = writeExport(fileName, text);
    if (!error.isEmpty()) {
        QMessageBox::warning(
            this, tr("Lumo Qt版"),
            tr("无法写入文件 %1：\n%2").arg(QDir::toNativeSeparators(fileName), error));
        return;
    }
    lastExportFolder = QFileInfo(fileName).absolutePath();
    emit exported(fileName);
}
