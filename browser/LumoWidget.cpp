/*
 * Builds three drop-down lists over the poem's view, all working on one ReaderCore that the widget
 * owns as a child object. A choice made in a list arrives at an activated slot and goes through
 * command() to the core, and what the core reports leaves as a signal of the same name. The lists
 * and the view share the core and one DisplayScript, so both must exist before buildView() runs;
 * forwardReports() comes after it because it connects the lists. recordNumber() and
 * modifyBookmark() ask in a dialog first, then call the plain command with the answer.
 */
#include "browser/LumoWidget.h"

#include "browser/CatalogueBox.h"
#include "browser/CatalogueCombo.h"
#include "browser/ExportController.h"
#include "browser/PoemView.h"
#include "dialogs/BMDialog.h"
#include "dialogs/NoteEditor.h"
#include "reader/CatalogueList.h"
#include "text/DisplayScript.h"

#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>

// The core comes out of its unique_ptr into a plain pointer; from setParent() on, Qt's
// parent-child ownership deletes it with the widget. Without a core the lists, the layout and the
// view stay null, so code here that uses them has to allow for that.
LumoWidget::LumoWidget(std::unique_ptr<ReaderCore> reader, QWidget *parent, const char *name)
    : QWidget(parent), core(reader.release()), display(std::make_unique<DisplayScript>())
{
    setObjectName(QLatin1String(name));
    QFont enlarged = font();
    // The cast cuts the fraction off: 10 pt becomes 14, and 9 pt gives 12.6 and so 12.
    enlarged.setPointSize(int(enlarged.pointSize() * 1.4));
    setFont(enlarged);
    if (core) {
        core->setParent(this);
        buildView();
        changeFont(enlarged);
        forwardReports();
    }
    // Also without a view: the window keeps the export's folder either way.
    exports = std::make_unique<ExportController>(poemView, this);
}

// Defaulted here, where DisplayScript and ExportController are complete types, as their
// unique_ptrs need; the header only declares them. Both members are gone before QWidget's
// destructor deletes the children, so a child's destructor must not use the display script.
LumoWidget::~LumoWidget() = default;

void LumoWidget::buildView()
{
    gridLayout = new QGridLayout(this);
    gridLayout->setContentsMargins(10, 10, 10, 10);
    gridLayout->setSpacing(5);
    // Spare height is shared 1 to 2 between the row of lists and the view.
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
    // The key is put together at each call from the core's current poem list, so it follows a
    // change of poet. value() gives an empty string where a parent is missing, instead of failing.
    poems->markNoted([this](int position) {
        const QStringList parents = core->poems()->parents();
        return core->isNoted(
            PoemKey{parents.value(0), parents.value(1), core->poems()->codeAt(position)});
    });
    poems->filterAsTyped();
    // The lists take columns 0 to 6 of the ten that the view spans.
    gridLayout->addWidget(dynastyBox, 0, 0, 1, 2);
    gridLayout->addWidget(poetBox, 0, 2, 1, 2);
    gridLayout->addWidget(poemBox, 0, 4, 1, 3);

    poemView = new PoemView(core, display.get(), this);
    connect(poemView, &PoemView::repeatChosen, this, [this](int id) { core->showFound(id, {}); });
    gridLayout->addWidget(poemView, 1, 0, 1, 10);
}

// The core's reports are the widget's, in the order the core makes them.
void LumoWidget::forwardReports()
{
    // Signal to signal: the core's report is emitted again with the same arguments, with no slot
    // in between. A new report needs a signal here as well as its connection.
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

    // QComboBox sends activated when the user chooses an entry, not when code sets the current
    // index, so a list moved by the program does not come back to the core as a command.
    connect(dynastyBox, &QComboBox::activated, this, &LumoWidget::dynastyActivated);
    connect(poetBox, &QComboBox::activated, this, &LumoWidget::poetActivated);
    connect(poemBox, &QComboBox::activated, this, &LumoWidget::poemActivated);
}

void LumoWidget::changeFont(QFont font)
{
    // The lists are null without a core, yet the window may still call this slot.
    for (QWidget *w : std::initializer_list<QWidget *>{dynastyBox, poetBox, poemBox}) {
        if (w)
            w->setFont(font);
    }
    if (poemView)
        poemView->changeFont(font);
}

// ---- Commands, carried out by the core ----------------------------------------------------

void LumoWidget::initialize()
{
    // Not run by the constructor, so the widget's owner can connect its signals first and miss
    // none of the reports the core makes here.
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

// Passes the number on as given: the range from firstNumber() to lastNumber() is imposed by the
// dialog in recordNumber(), not here, so a direct caller has to keep to it.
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
    // Checked here because the dialog's arguments already ask the core, before command() could
    // make its own check.
    if (!core)
        return;
    bool ok = false;
    const int number = QInputDialog::getInt(this, tr("Lumo Qt版"), tr("请输入你要看的作品编号："),
                                            core->runningNumber(), core->firstNumber(),
                                            core->lastNumber(), 1, &ok);
    // Only ok tells a cancelled dialog from a chosen number; getInt() returns a number in both
    // cases.
    if (ok)
        recordNumberChosen(number);
}

void LumoWidget::modifyBookmark()
{
    auto *dialog = new BMDialog(this, "bmdialog");
    dialog->setDisplayScript(display.get());
    // Without a core the dialog opens on an empty list, and deleteBookmarks() then does nothing.
    dialog->setBookmarks(core ? core->bookmarkList() : BookmarkList());
    if (dialog->exec() == QDialog::Accepted)
        deleteBookmarks(dialog->checkedBookmarks());
    // The checked bookmarks are read from the dialog, so it can go only after that. Left alone, it
    // would stay as a child until the widget itself is destroyed, one more for each call.
    delete dialog;
}

void LumoWidget::editNote()
{
    // The editor opens only for a running number above 0.
    if (!core || core->runningNumber() <= 0)
        return;
    // The title is converted to the script on show, while the note goes in and out without
    // conversion. The editor saves through the callback, which hands back writeNote()'s result and
    // lets it fill in the reason. Capturing this is sound because exec() returns before the editor
    // goes out of scope.
    NoteEditor editor(
        display->show(core->poem().title), core->note(),
        [this](const QString &text, QString *reason) { return core->writeNote(text, reason); },
        this);
    editor.exec();
}

// The export's own dialogs, which the printout and the PDF share.
void LumoWidget::educe()
{
    // Needs no check for a core: the constructor makes the exporter in either case, with a null
    // view when there is none.
    exports->educe();
}
