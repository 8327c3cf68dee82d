/*
 * Runs the writing window: an editor on one side, the checked poem with its marks, verdict and
 * departures on the other. Edits and choices start one timer, whose recheck builds a new DeskCheck
 * in current and redraws from it; the tips, the departure list and the PDF export all read that
 * same result. Drafts are optional: keepDrafts joins a keeper to the window, after which typed
 * changes go out through edited and an opened draft comes back through open. The widgets must be
 * built before the first recheck.
 */
#include "deskui/VerseDesk.h"

#include "browser/ExportController.h"
#include "browser/PoemCanvas.h"
#include "browser/PoemPage.h"
#include "desk/DeskShares.h"
#include "drafts/DraftKeeper.h"
#include "draftsui/DraftList.h"
#include "page/PageStyle.h"
#include "page/ToneMarkStyle.h"
#include "prosody/ReadingTip.h"
#include "tunes/TuneTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Other characters of a rhyme's group at most.
constexpr int fewCharacters = 8;

} // namespace

VerseDesk::VerseDesk(ExportController *exportController, QWidget *parent)
    : VerseDesk(exportController, TuneTable::standard(), parent)
{
}

VerseDesk::VerseDesk(ExportController *exportController, const TuneTable &table, QWidget *parent)
    : QMainWindow(parent, Qt::Window), exporter(exportController), tunes(table)
{
    setObjectName(QStringLiteral("verseDesk"));
    setWindowTitle(tr("格律检测"));
    build();
    // Reads the widgets build made, and stops the timer that kindChosen started there, so the
    // empty desk is checked once.
    recheck();
}

void VerseDesk::build()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);

    // The kind, the tune and the rhyme book, over everything.
    auto *choices = new QHBoxLayout;
    kind = new QComboBox(central);
    kind->setObjectName(QStringLiteral("deskKind"));
    // The enum value travels as the item's data; options() reads that and not the row, so the
    // order of the items is free to change.
    for (const DeskCheck::Kind k :
         {DeskCheck::Kind::Auto, DeskCheck::Kind::Shi, DeskCheck::Kind::Ci})
        kind->addItem(k == DeskCheck::Kind::Ci ? tr("词（调名）") : DeskCheck::kindName(k), int(k));
    kind->setToolTip(tr("自动：四句或八句、句皆五字或七字的为近体诗；句式合某一词调某体的为词，"
                        "取诗库中词最多的一调；其余为古体，只标平仄"));
    tune = new QLineEdit(central);
    tune->setObjectName(QStringLiteral("deskTune"));
    tune->setClearButtonEnabled(true);
    QStringList names;
    for (const Tune &t : tunes.tunes())
        names << t.name;
    auto *completer = new QCompleter(names, tune);
    // A name is found by any part of it. The list only helps with typing: the check gets the
    // field's text as it stands.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(12);
    tune->setCompleter(completer);
    book = new QComboBox(central);
    book->setObjectName(QStringLiteral("deskBook"));
    for (const DeskCheck::RhymeBook b : {DeskCheck::RhymeBook::Pingshui,
                                         DeskCheck::RhymeBook::Cilin, DeskCheck::RhymeBook::Xinyun})
        book->addItem(DeskCheck::bookName(b), int(b));
    book->setToolTip(tr("诗默认用平水韵，词默认用词林正韵；也可选中华新韵"));
    choices->addWidget(new QLabel(tr("体裁"), central));
    choices->addWidget(kind);
    tune->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("调名，如 念奴娇")) * 2);
    choices->addWidget(tune);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(tr("韵书"), central));
    choices->addWidget(book);
    choices->addStretch(1);
    column->addLayout(choices);

    auto *split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("deskSplit"));
    drafts = new QWidget(split);
    drafts->setObjectName(QStringLiteral("deskDraftsPlace"));
    // Empty for now, but the layout must exist: keepDrafts adds the list to it.
    auto *draftsLayout = new QVBoxLayout(drafts);
    draftsLayout->setContentsMargins(0, 0, 0, 0);

    auto *writing = new QWidget(split);
    auto *writingColumn = new QVBoxLayout(writing);
    writingColumn->setContentsMargins(0, 0, 0, 0);
    titleEdit = new QLineEdit(writing);
    titleEdit->setObjectName(QStringLiteral("deskTitle"));
    titleEdit->setPlaceholderText(tr("题目"));
    editor = new QPlainTextEdit(writing);
    editor->setObjectName(QStringLiteral("deskText"));
    editor->setPlaceholderText(tr("在这里写诗或词：句末用标点，或一句一行"));
    QFont writingFont = editor->font();
    writingFont.setPointSizeF(writingFont.pointSizeF() * 1.3);
    editor->setFont(writingFont);
    writingColumn->addWidget(titleEdit);
    writingColumn->addWidget(editor, 1);

    auto *shown = new QWidget(split);
    auto *shownColumn = new QVBoxLayout(shown);
    shownColumn->setContentsMargins(0, 0, 0, 0);
    page = new PoemPage(shown);
    page->setObjectName(QStringLiteral("deskPage"));
    // The poem page's reading size and serif.
    pageStyle.font = font();
    // Begins with the family for simplified script; recheck changes it once the typed text proves
    // to be in the other.
    pageStyle.font.setFamily(PageStyle::serifFamily(true, pageStyle.font.family()));
    pageStyle.font.setPointSizeF(pageStyle.font.pointSizeF() * 1.5);
    page->setStyle(pageStyle);
    // The canvas is watched for its tool tip requests, the drafts' place further down for its
    // first content; eventFilter serves both.
    page->canvas()->installEventFilter(this);
    verdict = new QLabel(shown);
    verdict->setObjectName(QStringLiteral("deskVerdict"));
    verdict->setWordWrap(true);
    // The verdict can quote a tune name as the writer typed it, which must not be read as markup.
    verdict->setTextFormat(Qt::PlainText);
    verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    departures = new QListWidget(shown);
    departures->setObjectName(QStringLiteral("deskDepartures"));
    departures->setMaximumHeight(fontMetrics().height() * 5);
    shownColumn->addWidget(page, 1);
    shownColumn->addWidget(verdict);
    shownColumn->addWidget(departures);
    split->addWidget(drafts);
    split->addWidget(writing);
    split->addWidget(shown);
    // The page wider than the field: a line of a 词 is long, a line typed is not.
    split->setStretchFactor(0, 0);
    // The same proportion of 2 to 3 as the starting widths 480 and 720 below, which add up to the
    // window's 1200.
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 3);
    // The drafts' place takes room once something is put in it.
    split->setSizes({0, 480, 720});
    drafts->installEventFilter(this);
    column->addWidget(split, 1);
    setCentralWidget(central);

    auto *bar = addToolBar(tr("草稿"));
    bar->setObjectName(QStringLiteral("deskToolBar"));
    QAction *asText = bar->addAction(tr("导出文本…"));
    asText->setObjectName(QStringLiteral("deskExportText"));
    asText->setStatusTip(tr("把题目与诗文存为文本文件"));
    QAction *asPdf = bar->addAction(tr("导出为 PDF…"));
    asPdf->setObjectName(QStringLiteral("deskExportPdf"));
    asPdf->setStatusTip(tr("把诗页连同平仄、韵脚与检测结果存为 PDF 文件"));
    // Without an exporter both actions stay grey; the slots test the pointer as well.
    asText->setEnabled(exporter != nullptr);
    asPdf->setEnabled(exporter != nullptr);
    connect(asText, &QAction::triggered, this, &VerseDesk::exportText);
    connect(asPdf, &QAction::triggered, this, &VerseDesk::exportPdf);
    statusBar();

    // With an interval of 0 it fires once the waiting events are handled, and a start while it is
    // pending only restarts it. Changes of text, title, tune, kind and book thus share one
    // recheck.
    pending = new QTimer(this);
    pending->setSingleShot(true);
    pending->setInterval(0);
    connect(pending, &QTimer::timeout, this, &VerseDesk::recheck);
    connect(editor, &QPlainTextEdit::textChanged, this, &VerseDesk::changed);
    connect(titleEdit, &QLineEdit::textChanged, this, &VerseDesk::changed);
    // The start without an argument, which keeps the interval of 0. A tune is not part of a draft,
    // so this does not go through changed.
    connect(tune, &QLineEdit::textChanged, pending, qOverload<>(&QTimer::start));
    connect(kind, &QComboBox::currentIndexChanged, this, &VerseDesk::kindChosen);
    // activated comes from the user alone, unlike currentIndexChanged. That keeps showBook's own
    // setting of the box from passing for a choice.
    connect(book, &QComboBox::activated, this, &VerseDesk::bookChosen);
    // Where a single click also activates an item both signals arrive; setting the same cursor
    // twice does no harm.
    connect(departures, &QListWidget::itemClicked, this, &VerseDesk::departureChosen);
    connect(departures, &QListWidget::itemActivated, this, &VerseDesk::departureChosen);
    // The box took its first item before the signal was connected, so the tune field is brought
    // into line by hand.
    kindChosen();
    resize(1200, 700);
}

QString VerseDesk::text() const
{
    return editor->toPlainText();
}

QString VerseDesk::title() const
{
    return titleEdit->text();
}

void VerseDesk::keepDrafts(DraftKeeper *drafted)
{
    if (keeper || !drafted)
        return;
    // The first keeper stays for good: a second call returns above and so adds no second list or
    // label.
    keeper = drafted;
    auto *list = new DraftList(keeper, statusBar(), drafts);
    // Room for a title and the start of a first clause, however the splitter began.
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("字")) * 11);
    drafts->layout()->addWidget(list);
    draftState = new QLabel(this);
    draftState->setObjectName(QStringLiteral("deskDraftState"));
    statusBar()->addPermanentWidget(draftState);
    const auto showState = [this](DraftKeeper::State state) {
        draftState->setText(DraftKeeper::describe(state));
        draftState->setToolTip(state == DraftKeeper::State::Saved ? QString() : keeper->reason());
    };
    // Connected before a draft is opened below, since it is this handler for opened that puts the
    // draft into the fields.
    connect(keeper, &DraftKeeper::stateChanged, this, showState);
    connect(keeper, &DraftKeeper::opened, this,
            [this](const Draft &draft) { open(draft.title, draft.text); });
    connect(keeper, &DraftKeeper::failed, this,
            [this](const QString &message) { statusBar()->showMessage(message, 5000); });
    // Title and text go together, read when the signal comes, so the keeper gets the two as they
    // stand at that moment.
    connect(this, &VerseDesk::edited, keeper, [this] { keeper->setText(title(), text()); });
    // The signal tells of changes only; the state at the start has to be shown by a call.
    showState(keeper->state());
    // Where the writer left off, unless something is typed already.
    if (text().isEmpty() && title().isEmpty()) {
        // A list that could not be read and an empty one end alike: the desk stays blank.
        const auto listed = keeper->list();
        if (listed && !listed->isEmpty())
            keeper->open(listed->first().id);
    } else {
        // What was typed before the keeper came went out through edited with nobody connected, so
        // it is handed over now.
        keeper->setText(title(), text());
    }
}

void VerseDesk::closeEvent(QCloseEvent *event)
{
    // Closed, the desk keeps its text; the server gets the last edits now.
    if (keeper)
        keeper->flush();
    QMainWindow::closeEvent(event);
}

void VerseDesk::open(const QString &newTitle, const QString &newText)
{
    // What is opened is kept already: no edit to save.
    opening = true;
    // Both setters emit textChanged at once, and changed runs inside them while the flag is set:
    // it starts the timer but emits no edited.
    titleEdit->setText(newTitle);
    editor->setPlainText(newText);
    opening = false;
    // Shown without waiting for the timer, which recheck stops, so the opened text is not checked
    // a second time.
    recheck();
}

DeskCheck::Options VerseDesk::options() const
{
    DeskCheck::Options o;
    o.kind = DeskCheck::Kind(kind->currentData().toInt());
    // Passed on whatever the kind; DeskCheck looks at the tune for a 词 asked for and nowhere else.
    o.tune = tune->text();
    o.bookChosen = bookPicked;
    o.book = DeskCheck::RhymeBook(book->currentData().toInt());
    return o;
}

void VerseDesk::changed()
{
    // A paste or an input method's burst is checked once, when the events are done.
    pending->start();
    if (!opening)
        emit edited();
}

void VerseDesk::kindChosen()
{
    const bool ci = DeskCheck::Kind(kind->currentData().toInt()) == DeskCheck::Kind::Ci;
    // A disabled field keeps its text, so a tune typed earlier is there again when 词 is chosen
    // once more.
    tune->setEnabled(ci);
    tune->setPlaceholderText(ci ? tr("调名，如 念奴娇") : QString());
    pending->start();
}

void VerseDesk::bookChosen(int)
{
    // From the first choice on, the book no longer changes with the kind of text.
    bookPicked = true;
    pending->start();
}

// Shows the book the last check used: until one is picked, the box moves between 平水韵 and 词林正韵 as
// the reading changes. options() passes the box's value along with bookPicked unset, so the
// display does not steer the next check.
void VerseDesk::showBook()
{
    const QSignalBlocker quiet(book);
    book->setCurrentIndex(book->findData(int(current.book())));
}

void VerseDesk::recheck()
{
    // This check covers whatever the timer was waiting to do, also when called directly.
    pending->stop();
    current = DeskCheck::of(text(), options(), tunes);
    // The page's serif follows the script typed.
    const bool simplified = current.text().script() == ToneTable::Script::Simplified;
    const QString family = PageStyle::serifFamily(simplified, font().family());
    if (family != pageStyle.font.family()) {
        pageStyle.font.setFamily(family);
        page->setStyle(pageStyle);
    }
    // The page keeps its place while the reader types far down a long text.
    const int down = page->verticalScrollBar()->value();
    const int across = page->horizontalScrollBar()->value();
    // The text as read, not the editor's: the marks' offsets count in it, and a long paste is
    // shown just as far as it was checked.
    page->setPoem(title(), QString(), QString(), current.text().text());
    page->setToneMarks(current.marks());
    // Restored after text and marks are set, because the bar's range depends on them. A value
    // beyond a shorter page is clamped to its end.
    page->verticalScrollBar()->setValue(down);
    page->horizontalScrollBar()->setValue(across);
    verdict->setText(current.verdict());
    verdict->setToolTip(current.tip());
    departures->clear();
    for (const DeskCheck::Finding &f : current.departures()) {
        auto *item = new QListWidgetItem(f.text, departures);
        // The place in the text goes with the item, for departureChosen; -1 stands for a departure
        // without one.
        item->setData(Qt::UserRole, f.offset);
    }
    departures->setHidden(current.departures().isEmpty());
    // 自动 names the tune it read a 词 as.
    if (DeskCheck::Kind(kind->currentData().toInt()) == DeskCheck::Kind::Auto)
        tune->setPlaceholderText(current.isCi() && !current.tune().isEmpty()
                                     ? tr("自动：%1").arg(current.tune())
                                     : QString());
    showBook();
}

void VerseDesk::departureChosen(QListWidgetItem *item)
{
    const int offset = item ? item->data(Qt::UserRole).toInt() : -1;
    // The document counts a final paragraph separator, hence the 1 taken off: for three letters
    // the count is 4 and the cursor may stand at 0 to 3. An offset can lie beyond that when the
    // text was shortened and the list not yet renewed.
    if (offset < 0 || offset > editor->document()->characterCount() - 1)
        return;
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(offset);
    editor->setTextCursor(cursor);
    editor->setFocus();
}

// Builds the tip for the character at offset, line by line: rhyme, readings, the mark's note,
// departures. overMark says that the pointer is on the tone mark under the character; for a rhyme
// its tip then leaves the readings out. An offset without a mark gives an empty string.
QString VerseDesk::tipAt(int offset, bool overMark) const
{
    const CharMark *mark = nullptr;
    for (const CharMark &m : current.marks())
        if (m.offset == offset) {
            mark = &m;
            break;
        }
    if (!mark)
        return {};
    QStringList lines;
    if (mark->rhyme && !mark->groups.isEmpty()) {
        lines << tr("韵脚：%1（%2）")
                     .arg(mark->groups.join(tr("、")), DeskCheck::bookName(current.book()));
        const QString self = QString::fromUcs4(&mark->character, 1);
        QStringList others;
        // One more than is shown is asked for, as the character itself may be among them: 9
        // requested leave 8 others. The first group alone is used, even when the line above names
        // several.
        for (const QString &c : DeskShares::commonest(mark->groups.first(), fewCharacters + 1,
                                                      current.text().script()))
            if (c != self && others.size() < fewCharacters)
                others << c;
        if (!others.isEmpty())
            lines << tr("同韵常用字：%1").arg(others.join(QString()));
    }
    if (!overMark || lines.isEmpty())
        lines << ReadingTip::of(*mark, current.groups());
    // A 词's share of its tune at the slot.
    if (!mark->note.isEmpty())
        lines << mark->note;
    for (const DeskCheck::Finding &f : current.departures())
        if (f.offset == offset) {
            lines << f.text;
            // For a 词 clause is a run's number, which the form check of a 诗 cannot be asked about.
            if (!current.isCi() && f.clause >= 0) {
                const QString share = DeskShares::slotTip(current.formCheck(), f.clause, f.index);
                if (!share.isEmpty())
                    lines << share;
            }
        }
    return lines.join(QLatin1Char('\n'));
}

bool VerseDesk::eventFilter(QObject *watched, QEvent *event)
{
    // Adding the drafts list makes its layout ask for a new arrangement, and that is the moment to
    // open the place. Only a width of 0 is changed, so a width the user has set stays.
    if (watched == drafts && event->type() == QEvent::LayoutRequest) {
        auto *split = qobject_cast<QSplitter *>(drafts->parentWidget());
        if (split && split->sizes().value(0) == 0 && !drafts->findChildren<QWidget *>().isEmpty()) {
            QList<int> sizes = split->sizes();
            // The other two sizes are left as they are: the splitter fits the three to its width
            // itself.
            sizes[0] = std::max(220, drafts->sizeHint().width());
            split->setSizes(sizes);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched != page->canvas() || event->type() != QEvent::ToolTip)
        return QMainWindow::eventFilter(watched, event);
    PoemCanvas *canvas = page->canvas();
    const auto *help = static_cast<QHelpEvent *>(event);
    // The cells are measured from the top of the text, the pointer from the top of the canvas:
    // with the text starting at 40, a pointer at 130 is looked up at 90. The rectangle given to
    // the tip is moved back by the same amount.
    const QPointF at = QPointF(help->pos()) - QPointF(0, canvas->textTop());
    for (const PoemCanvas::PlacedMark &p : canvas->toneMarks()) {
        const QRectF mark = ToneMarkStyle::markRect(p.cell, ToneMarkStyle::Placement::Below);
        const bool onCell = p.cell.contains(at);
        if (!onCell && !mark.contains(at))
            continue;
        const QString tip = tipAt(p.mark.offset, !onCell);
        // The tip goes away when the pointer leaves this rectangle, so a character and its mark
        // can show different tips. An empty text hides the tip.
        QToolTip::showText(help->globalPos(), tip, canvas,
                           (onCell ? p.cell : mark).translated(0, canvas->textTop()).toRect());
        return true;
    }
    // Between the characters an earlier tip is taken down, and the event ends here instead of
    // reaching the canvas.
    QToolTip::hideText();
    return true;
}

// Gathers the PDF's content from the last check, so text, marks and verdict on the sheet belong
// together; a blank title becomes 无题.
PoemSheets::Poem VerseDesk::sheets() const
{
    PoemSheets::Poem poem;
    poem.title = title().trimmed().isEmpty() ? tr("无题") : title().trimmed();
    poem.text = current.text().text();
    poem.style = pageStyle;
    poem.notesFont = font();
    poem.tones = current.marks();
    // The verdict names the departures already.
    poem.notes = current.verdict();
    return poem;
}

void VerseDesk::exportText()
{
    // Hands over all that is in the editor, past the length the check reads; the PDF below ends
    // where the check did.
    if (exporter)
        exporter->exportDraft(title(), text(), this);
}

void VerseDesk::exportPdf()
{
    if (exporter)
        exporter->exportDraftPdf(sheets(), this);
}
