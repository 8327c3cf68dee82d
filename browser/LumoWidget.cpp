#include "browser/LumoWidget.h"

#include "app/connectdatabase.h"
#include "browser/CatalogueList.h"
#include "browser/PaneZoom.h"
#include "browser/PoemExport.h"
#include "browser/TextPane.h"
#include "db/BookmarkStore.h"
#include "db/CollectionFacts.h"
#include "db/HistoryStore.h"
#include "db/SqlAction.h"
#include "dialogs/BMDialog.h"
#include "text/DisplayScript.h"
#include "text/SearchText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace {

quint32 randomSeed()
{
    if (qEnvironmentVariableIsSet("LUMO_RANDOM_SEED"))
        return quint32(qEnvironmentVariableIntValue("LUMO_RANDOM_SEED"));
    return QRandomGenerator::system()->generate();
}

// Replaces a pane's text as a whole. One showPoem passes each level several times with
// the same text, and laying out a long biography again costs more than all the queries:
// a pane that still holds exactly what it was given last is left alone. One that the
// reader has edited since is replaced.
void setPane(QTextEdit *pane, const QString &text)
{
    static const char *const given = "lumoGivenText";
    const QVariant last = pane->property(given);
    if (last.isValid() && last.toString() == text && !pane->document()->isModified())
        return;
    pane->setText(text);
    pane->document()->setModified(false);
    pane->setProperty(given, text);
}

} // namespace

// What a command may have changed before one of its statements went unanswered.
struct LumoWidget::Shown
{
    PoemKey wanted;
    int dynastyPos = -1;
    int poetPos = -1;
    int poemPos = -1;
    CatalogueList::Saved dynasties;
    CatalogueList::Saved poets;
    CatalogueList::Saved poems;
    QString poemText;
    QString memoText;
    QString poetText;
    int poemTotal = 0;
    int poetPoemTotal = 0;
    int poemId = 0;
    int minPoemId = 0;
    int maxPoemId = 0;
    int historyId = -1;
    int minHistoryId = -1;
    int maxHistoryId = -1;
    QDateTime historyTime;
};

// One command of the reader, from the start of its slot until it returns; a slot that
// another one calls joins the running command. A failed query is no empty answer: when the
// server left a statement unanswered (gone, frozen, a lock held elsewhere), the rest of the
// command was not sent, and the reader is put back as the command found it. Either that or
// a failed write is reported when the command ends.
class LumoWidget::Action
{
public:
    explicit Action(LumoWidget *widget) : widget(widget)
    {
        if (!sql.outermost() || !widget->connected)
            return;
        before = widget->shown();
        widget->failure.clear();
    }

    ~Action()
    {
        if (!before)
            return;
        QString message = widget->failure;
        if (!SqlAction::answered()) {
            widget->restore(*before);
            if (message.isEmpty())
                message = LumoWidget::tr("数据库没有回应，请稍后再试。");
        }
        if (!message.isEmpty())
            emit widget->databaseError(message);
    }

    Action(const Action &) = delete;
    Action &operator=(const Action &) = delete;

private:
    SqlAction sql;
    LumoWidget *widget;
    std::optional<Shown> before;
};

LumoWidget::LumoWidget(QWidget *parent, const char *name)
    : QWidget(parent), display(std::make_unique<DisplayScript>()), random(randomSeed())
{
    setObjectName(QLatin1String(name));
    connected = connectDatabase();

    QFont enlarged = font();
    enlarged.setPointSize(int(enlarged.pointSize() * 1.4));
    setFont(enlarged);

    if (!connected)
        return;

    gridLayout = new QGridLayout(this);
    gridLayout->setContentsMargins(10, 10, 10, 10);
    gridLayout->setSpacing(5);
    gridLayout->setRowStretch(0, 10);
    gridLayout->setRowStretch(1, 20);

    dynastyBox = new QComboBox(this);
    dynastyBox->setObjectName(QStringLiteral("dynasty"));
    poetBox = new QComboBox(this);
    poetBox->setObjectName(QStringLiteral("poet"));
    poemBox = new QComboBox(this);
    poemBox->setObjectName(QStringLiteral("caption"));
    dynastyList = new CatalogueList(dynastyBox, display.get());
    poetList = new CatalogueList(poetBox, display.get());
    poemList = new CatalogueList(poemBox, display.get());
    // 宋 lists about 9,800 poets and 陸游 about 9,400 poems: typing narrows them.
    poetList->filterAsTyped();
    poemList->filterAsTyped();
    gridLayout->addWidget(dynastyBox, 0, 0, 1, 2);
    gridLayout->addWidget(poetBox, 0, 2, 1, 2);
    gridLayout->addWidget(poemBox, 0, 4, 1, 3);

    hSplitter = new QSplitter(this);
    poemEdit = new TextPane(hSplitter);
    poemEdit->setObjectName(QStringLiteral("Poem"));
    vSplitter = new QSplitter(hSplitter);
    vSplitter->setOrientation(Qt::Vertical);
    memoEdit = new TextPane(vSplitter);
    memoEdit->setObjectName(QStringLiteral("Memo"));
    poetEdit = new TextPane(vSplitter);
    poetEdit->setObjectName(QStringLiteral("Poet"));
    gridLayout->addWidget(hSplitter, 1, 0, 1, 10);

    changeFont(enlarged);

    connect(dynastyBox, &QComboBox::activated, this, &LumoWidget::dynastyActivated);
    connect(poetBox, &QComboBox::activated, this, &LumoWidget::poetActivated);
    connect(poemBox, &QComboBox::activated, this, &LumoWidget::poemActivated);
    for (TextPane *pane : {poemEdit, memoEdit, poetEdit}) {
        connect(pane, &TextPane::zoomRequested, this,
                [this](int steps) { setZoomStep(zoom + steps); });
    }
    // The lists follow the script by themselves; the panes are given their texts again.
    connect(display.get(), &DisplayScript::changed, this, &LumoWidget::showScript);
}

LumoWidget::~LumoWidget() = default;

QString LumoWidget::decodeUtf8(const char *bytes)
{
    if (QCoreApplication::instance())
        return QCoreApplication::translate("LumoWidget", bytes);
    return QString::fromUtf8(bytes);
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
    if (zoom != 0)
        applyZoom();
}

// ---- Display script and text size ------------------------------------------------------

void LumoWidget::showText(TextPane *pane, QString &stored, const QString &text)
{
    stored = text;
    setPane(pane, display->show(text));
}

void LumoWidget::showScript()
{
    // As showing another poem does: a text the reader has edited is replaced too.
    if (!poemEdit)
        return;
    setPane(poemEdit, display->show(poemStored));
    setPane(memoEdit, display->show(memoStored));
    setPane(poetEdit, display->show(poetStored));
    applyHighlight();
}

void LumoWidget::applyHighlight()
{
    if (!poemEdit)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    // Found in the text as shown, in whatever script.
    for (const SearchText::Span &span : SearchText::find(poemEdit->toPlainText(), highlighted)) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(poemEdit->document());
        mark.cursor.setPosition(span.start);
        mark.cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(255, 224, 130));
        marks << mark;
    }
    poemEdit->setExtraSelections(marks);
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
    for (TextPane *pane : {poemEdit, memoEdit, poetEdit}) {
        if (!pane)
            continue;
        QFont f = paneFont;
        if (paneFont.pointSizeF() > 0)
            f.setPointSizeF(PaneZoom::pointSize(paneFont.pointSizeF(), zoom));
        else
            f.setPixelSize(std::max(1, int(PaneZoom::pointSize(paneFont.pixelSize(), zoom))));
        pane->setFont(f);
    }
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

// ---- A command that failed ------------------------------------------------------------

LumoWidget::Shown LumoWidget::shown() const
{
    return {{dynastyNo, poetNo, poemNo},
            dynastyPos,
            poetPos,
            poemPos,
            dynastyList->save(),
            poetList->save(),
            poemList->save(),
            poemStored,
            memoStored,
            poetStored,
            poemTotal,
            poetPoemTotal,
            poemId,
            minPoemId,
            maxPoemId,
            historyId,
            minHistoryId,
            maxHistoryId,
            historyTime};
}

void LumoWidget::restore(const Shown &before)
{
    setWanted(before.wanted);
    dynastyPos = before.dynastyPos;
    poetPos = before.poetPos;
    poemPos = before.poemPos;
    dynastyList->restore(before.dynasties);
    poetList->restore(before.poets);
    poemList->restore(before.poems);
    dynastyList->makeCurrent(dynastyPos);
    poetList->makeCurrent(poetPos);
    poemList->makeCurrent(poemPos);
    showText(poemEdit, poemStored, before.poemText);
    showText(memoEdit, memoStored, before.memoText);
    showText(poetEdit, poetStored, before.poetText);
    poemTotal = before.poemTotal;
    poetPoemTotal = before.poetPoemTotal;
    poemId = before.poemId;
    minPoemId = before.minPoemId;
    maxPoemId = before.maxPoemId;
    historyId = before.historyId;
    minHistoryId = before.minHistoryId;
    maxHistoryId = before.maxHistoryId;
    historyTime = before.historyTime;
    fromUser = false;

    // Each report follows an answer: a command that failed half-way may have reported
    // some of what it found, so what the reader shows again is reported again.
    if (SqlAction::anyAnswered()) {
        emit poemCount(poemTotal);
        emit poetCount(poetList->currentText(), poetPoemTotal);
        emit poemIndex(poemId);
        record();
        emit historyPrevEnabled(historyId != -1 && historyId > minHistoryId);
        emit historyNextEnabled(historyId != -1 && historyId < maxHistoryId);
    }
}

void LumoWidget::writeFailed(const QString &message)
{
    failure = message;
}

// ---- Catalogue and display -------------------------------------------------------------

void LumoWidget::initialize()
{
    const Action action(this);
    if (!connected)
        return;
    catalogue.refresh();
    loadHistory();
    loadDynasties();
    loadPoets();
    loadPoems();
    loadPoetText();
    loadPoemText();
    showPoem();
    bookmark();
}

void LumoWidget::showPoem()
{
    catalogue.refresh();
    const int p = dynastyList->find(dynastyNo);
    if (p >= 0) {
        dynastyList->makeCurrent(p);
        selectDynasty(p);
    }
    const int q = poetList->find(poetNo);
    if (q >= 0) {
        poetList->makeCurrent(q);
        selectPoet(q);
    }
    const int r = poemList->find(poemNo);
    if (r >= 0) {
        poemList->makeCurrent(r);
        selectPoem(r);
    }
    countPoems();
    record();
}

PoemKey LumoWidget::selectedKey()
{
    return {dynastyList->code(dynastyPos), poetList->code(poetPos), poemList->code(poemPos)};
}

void LumoWidget::setWanted(const PoemKey &key)
{
    dynastyNo = key.dynastyNo;
    poetNo = key.poetNo;
    poemNo = key.poemNo;
}

// Whatever brings a poem on show, the record commands follow it: a choice in a list
// here, every other path through showPoem.
void LumoWidget::dynastyActivated(int index)
{
    const Action action(this);
    catalogue.refresh();
    fromUser = true;
    selectDynasty(index);
    record();
}

void LumoWidget::poetActivated(int index)
{
    const Action action(this);
    catalogue.refresh();
    fromUser = true;
    selectPoet(index);
    record();
}

void LumoWidget::poemActivated(int index)
{
    const Action action(this);
    fromUser = true;
    selectPoem(index);
    record();
}

void LumoWidget::selectDynasty(int index)
{
    poetPos = -1;
    poemPos = -1;
    dynastyPos = index;
    loadPoets();
    dynastyNo = dynastyList->code(index);
    int p;
    if (fromUser) {
        fromUser = false;
        p = poetList->currentPosition();
    } else {
        p = poetList->find(poetNo);
    }
    poetList->makeCurrent(p);
    selectPoet(p);
}

void LumoWidget::selectPoet(int index)
{
    poemPos = -1;
    poetPos = index;
    loadPoems();
    loadPoetText();
    poetNo = poetList->code(index);
    int q;
    if (fromUser) {
        fromUser = false;
        q = poemList->currentPosition();
    } else {
        q = poemList->find(poemNo);
    }
    poemList->makeCurrent(q);
    selectPoem(q);
    countPoetPoems();
}

void LumoWidget::selectPoem(int index)
{
    poemPos = index;
    loadPoemText();
    poemNo = poemList->code(index);
    if (fromUser) {
        fromUser = false;
        addHistory();
    }
    queryPoemId();
}

void LumoWidget::loadDynasties()
{
    if (!connected)
        return;
    const Catalogue::Entries dynasties = catalogue.dynasties();
    if (SqlAction::answered())
        dynastyList->fill(dynasties);
}

void LumoWidget::loadPoets()
{
    if (!connected)
        return;
    const QString dynasty = dynastyList->code(dynastyPos);
    poetList->refill(catalogue.version(), {dynasty}, [&] { return catalogue.poets(dynasty); });
}

void LumoWidget::loadPoems()
{
    if (!connected)
        return;
    const QString dynasty = dynastyList->code(dynastyPos);
    const QString poet = poetList->code(poetPos);
    poemList->refill(catalogue.version(), {dynasty, poet},
                     [&] { return catalogue.poems(dynasty, poet); });
}

void LumoWidget::loadPoetText()
{
    if (!connected)
        return;
    const QString dynasty = dynastyList->code(dynastyPos);
    const std::optional<QByteArray> content = catalogue.biography(dynasty, poetList->code(poetPos));
    const std::optional<QByteArray> blank = content ? std::nullopt : catalogue.biographyTemplate();
    if (!SqlAction::answered())
        return;
    QString text;
    if (content) {
        text = decodeUtf8(content->constData());
    } else if (blank) {
        // The name as stored; the whole text is converted for display.
        text =
            CollectionFacts::biographyFrom(decodeUtf8(blank->constData()), poetList->currentText());
    }
    showText(poetEdit, poetStored, text);
}

void LumoWidget::loadPoemText()
{
    if (!connected)
        return;
    // Whatever path shows a poem comes here: the marks of a search go.
    highlighted.clear();
    poemEdit->setExtraSelections({});
    const std::optional<Catalogue::Text> text = catalogue.poemText(selectedKey());
    if (!SqlAction::answered())
        return;
    showText(poemEdit, poemStored, text ? decodeUtf8(text->content.constData()) : QString());
    showText(memoEdit, memoStored, text ? decodeUtf8(text->memo.constData()) : QString());
}

// ---- Counts and position ---------------------------------------------------------------

void LumoWidget::countPoems()
{
    if (!connected)
        return;
    const Catalogue::Totals totals = catalogue.totals().value_or(Catalogue::Totals{});
    if (!SqlAction::answered())
        return;
    poemTotal = totals.count;
    minPoemId = totals.minId;
    maxPoemId = totals.maxId;
    emit poemCount(poemTotal);
}

void LumoWidget::countPoetPoems()
{
    if (!connected)
        return;
    const QString dynasty = dynastyList->code(dynastyPos);
    const int count = catalogue.poetPoemCount(dynasty, poetList->code(poetPos)).value_or(0);
    if (!SqlAction::answered())
        return;
    poetPoemTotal = count;
    emit poetCount(poetList->currentText(), poetPoemTotal);
}

void LumoWidget::queryPoemId()
{
    if (!connected)
        return;
    const int id = catalogue.poemId(selectedKey()).value_or(0);
    if (!SqlAction::answered())
        return;
    poemId = id;
    emit poemIndex(poemId);
}

// ---- Record navigation -----------------------------------------------------------------

// The one path of record navigation, the history and the bookmarks to a poem: it becomes
// the wanted one, and the lists select it through the same chain as the user's choices.
void LumoWidget::showKey(const PoemKey &key)
{
    setWanted(key);
    showPoem();
}

void LumoWidget::takeTarget(int id, const PoemKey &key)
{
    poemId = id;
    showKey(key);
}

void LumoWidget::record()
{
    // After a statement left unanswered nothing has moved; restore() reports what must be.
    if (!SqlAction::answered())
        return;
    emit recordFirstEnabled(poemId != minPoemId);
    emit recordPrevEnabled(poemId > minPoemId);
    emit recordLastEnabled(poemId != maxPoemId);
    emit recordNextEnabled(poemId < maxPoemId);
}

void LumoWidget::recordFirst()
{
    const Action action(this);
    if (!connected)
        return;
    if (const auto t = Catalogue::at(minPoemId))
        takeTarget(t->id, t->key);
}

void LumoWidget::recordLast()
{
    const Action action(this);
    if (!connected)
        return;
    if (const auto t = Catalogue::at(maxPoemId))
        takeTarget(t->id, t->key);
}

void LumoWidget::recordPrev()
{
    const Action action(this);
    if (!connected || poemId == 0 || minPoemId == 0 || poemId <= minPoemId)
        return;
    // With no smaller id in the catalogue the poem on show is shown again.
    auto t = Catalogue::before(poemId);
    if (!t)
        t = Catalogue::at(poemId);
    if (t)
        takeTarget(t->id, t->key);
}

void LumoWidget::recordNext()
{
    const Action action(this);
    if (!connected || poemId == 0 || maxPoemId == 0 || poemId >= maxPoemId)
        return;
    auto t = Catalogue::after(poemId);
    if (!t)
        t = Catalogue::at(poemId);
    if (t)
        takeTarget(t->id, t->key);
}

void LumoWidget::recordRandom()
{
    const Action action(this);
    if (!connected || maxPoemId <= 0)
        return;
    // One draw from 1 to the largest id; a gap in the ids changes nothing.
    const int candidate = int(random.bounded(quint32(maxPoemId))) + 1;
    if (const auto t = Catalogue::at(candidate))
        takeTarget(t->id, t->key);
}

void LumoWidget::recordNumber()
{
    bool ok = false;
    const int number = QInputDialog::getInt(this, tr("Lumo Qt版"), tr("请输入你要看的作品编号："),
                                            poemId, minPoemId, maxPoemId, 1, &ok);
    if (ok)
        recordNumberChosen(number);
}

void LumoWidget::recordNumberChosen(int number)
{
    const Action action(this);
    if (!connected)
        return;
    if (const auto t = Catalogue::at(number))
        takeTarget(t->id, t->key);
}

// ---- Reading history -------------------------------------------------------------------

void LumoWidget::setHistoryNone()
{
    historyId = -1;
    historyTime = QDateTime();
    emit historyPrevEnabled(false);
    emit historyNextEnabled(false);
}

void LumoWidget::loadHistory()
{
    const Action action(this);
    if (!connected)
        return;
    const auto newest = HistoryStore::newest();
    if (!SqlAction::answered())
        return;
    if (newest) {
        setWanted(newest->key);
        historyTime = newest->time;
        historyId = newest->id;
    } else {
        setWanted(CollectionFacts::firstPoem());
        historyTime = QDateTime();
        historyId = -1;
    }
    history();
}

void LumoWidget::addHistory()
{
    const Action action(this);
    if (!connected)
        return;
    const PoemKey selected = selectedKey();
    const auto newest = HistoryStore::newest();
    if (!SqlAction::answered())
        return;
    if (newest && newest->key == selected) {
        history();
        return;
    }
    setWanted(selected);
    // Stored to the second.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime time = now.addMSecs(-now.time().msec());
    // The new entry is known by its own id: several picks can share one second.
    const int id = HistoryStore::add(selected, time);
    if (id < 0) {
        // The place in the history stays where it was.
        writeFailed(tr("阅读记录未能保存，请稍后再试。"));
        return;
    }
    historyId = id;
    historyTime = time;
    history();
}

void LumoWidget::history()
{
    const Action action(this);
    if (!connected)
        return;
    const auto bounds = HistoryStore::bounds();
    if (!SqlAction::answered())
        return;
    if (!bounds) {
        minHistoryId = -1;
        maxHistoryId = -1;
        setHistoryNone();
        return;
    }
    minHistoryId = bounds->minId;
    maxHistoryId = bounds->maxId;
    const bool known = historyId != -1 && HistoryStore::contains(historyId, historyTime);
    if (!SqlAction::answered())
        return;
    if (!known) {
        setHistoryNone();
        return;
    }
    emit historyPrevEnabled(historyId > minHistoryId);
    emit historyNextEnabled(historyId < maxHistoryId);
}

void LumoWidget::takeHistoryEntry(int id, const PoemKey &key, const QDateTime &time)
{
    historyId = id;
    historyTime = time;
    showKey(key);
    history();
}

void LumoWidget::historyPrev()
{
    const Action action(this);
    if (!connected || historyId == -1 || minHistoryId == -1 || historyId <= minHistoryId)
        return;
    if (const auto entry = HistoryStore::before(historyId))
        takeHistoryEntry(entry->id, entry->key, entry->time);
}

void LumoWidget::historyNext()
{
    const Action action(this);
    if (!connected || historyId == -1 || maxHistoryId == -1 || historyId >= maxHistoryId)
        return;
    if (const auto entry = HistoryStore::after(historyId))
        takeHistoryEntry(entry->id, entry->key, entry->time);
}

void LumoWidget::clearHistory()
{
    const Action action(this);
    if (!connected)
        return;
    if (!HistoryStore::clear()) {
        writeFailed(tr("阅读记录未能清除，请稍后再试。"));
        return;
    }
    minHistoryId = -1;
    maxHistoryId = -1;
    setHistoryNone();
}

// ---- Bookmarks -------------------------------------------------------------------------

void LumoWidget::bookmark()
{
    const Action action(this);
    if (!connected) {
        bookmarks.clear();
        return;
    }
    const QList<BookmarkStore::Row> rows = BookmarkStore::list();
    if (!SqlAction::answered())
        return;
    bookmarks.clear();
    for (const BookmarkStore::Row &row : rows) {
        const QString text = decodeUtf8(row.dynasty.constData()) + QLatin1Char('-')
            + decodeUtf8(row.poet.constData()) + QLatin1Char('-')
            + decodeUtf8(row.caption.constData());
        bookmarks.append(Bookmark(row.key.dynastyNo, row.key.poetNo, row.key.poemNo, text));
    }
    emit bookmarkChanged(bookmarks);
}

void LumoWidget::addBookmark()
{
    const Action action(this);
    if (!connected)
        return;
    // The poem selected in the lists, not the wanted Poem key.
    const PoemKey selected = selectedKey();
    const BookmarkStore::Added added = BookmarkStore::add(selected);
    if (added == BookmarkStore::Added::Failed)
        writeFailed(tr("书签未能保存，请稍后再试。"));
    // An add of a poem bookmarked already adds and announces nothing.
    if (added != BookmarkStore::Added::NewRow)
        return;
    bookmark();
}

void LumoWidget::modifyBookmark()
{
    auto *dialog = new BMDialog(this, "bmdialog");
    dialog->setDisplayScript(display.get());
    dialog->setBookmarks(bookmarks);
    if (dialog->exec() == QDialog::Accepted)
        deleteBookmarks(dialog->checkedBookmarks());
    delete dialog;
}

void LumoWidget::deleteBookmarks(const BookmarkList &checked)
{
    const Action action(this);
    if (connected) {
        for (const Bookmark &b : checked) {
            if (!BookmarkStore::remove({b.dynastyNo, b.poetNo, b.poemNo}))
                writeFailed(tr("书签未能删除，请稍后再试。"));
        }
    }
    bookmark();
}

void LumoWidget::clearBookmark()
{
    const Action action(this);
    if (!connected)
        return;
    if (!BookmarkStore::clear())
        writeFailed(tr("书签未能删除，请稍后再试。"));
    bookmark();
}

void LumoWidget::selectBookmark(Bookmark bm)
{
    const Action action(this);
    for (const Bookmark &b : std::as_const(bookmarks)) {
        if (b == bm) {
            showKey({b.dynastyNo, b.poetNo, b.poemNo});
            return;
        }
    }
}

// ---- Search ----------------------------------------------------------------------------

void LumoWidget::showFound(int id, const QStringList &words)
{
    if (!connected)
        return;
    const auto t = Catalogue::at(id);
    if (!t)
        return;
    // The one path to a poem, then the history entry that a choice in the lists makes.
    takeTarget(t->id, t->key);
    addHistory();
    highlighted = words;
    applyHighlight();
}

// ---- Export ----------------------------------------------------------------------------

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
    if (!connected)
        return;
    const QString text = exportText();

    QFileDialog dialog(this, tr("Lumo Qt版"));
    // A save dialog takes a new name in every file chooser; the overwrite question below
    // is the only one asked.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("所有文件 (*.*)"));
    dialog.setViewMode(QFileDialog::Detail);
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
    }
}
