#include "searchui/SearchController.h"

#include "dialogs/PoetryImport.h"
#include "reader/ReaderCore.h"
#include "search/PoemList.h"
#include "search/SearchSession.h"
#include "searchui/SearchDock.h"
#include "searchui/SearchField.h"
#include "searchui/SearchResultModel.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

namespace {

// How long a confirmation stays in the status bar.
constexpr int messageTime = 10000;

} // namespace

SearchController::SearchController(QMainWindow *mainWindow, ReaderCore *reader,
                                   const DisplayScript *script)
    : QObject(mainWindow), window(mainWindow), core(reader),
      searching(new SearchSession(reader != nullptr, this)),
      searchField(new SearchField(mainWindow)),
      rows(new SearchResultModel(searching, script, this)),
      results(new SearchDock(rows, mainWindow))
{
    connect(searching, &SearchSession::availabilityChanged, this,
            &SearchController::showAvailability);
    connect(searchField, &QLineEdit::returnPressed, this, &SearchController::search);
    connect(searchField, &SearchField::resultsWanted, results, &SearchDock::focusResults);
    connect(results, &SearchDock::poemChosen, this, &SearchController::openPoem);
    if (reader) {
        connect(results, &SearchDock::poetChosen, reader, &ReaderCore::choosePoet);
        rows->setNoted([reader](int id) { return reader->isNoted(id); });
        connect(reader, &ReaderCore::notesChanged, rows, &SearchResultModel::notesChanged);
    }
}

void SearchController::focusField()
{
    searchField->setFocus(Qt::ShortcutFocusReason);
    searchField->selectAll();
}

void SearchController::checkAvailability()
{
    searching->checkAvailability();
}

void SearchController::showAvailability()
{
    using Availability = SearchSession::Availability;
    const Availability state = searching->availability();
    if (state == Availability::Available) {
        searchField->setAvailable(true);
        return;
    }
    // Where the index is at fault, each says the way out: the rebuild in the 系统 menu.
    const QString hint = searching->rebuildHelps() ? SearchDock::rebuildHint() : QString();
    searchField->setAvailable(false, searching->reason(), searching->detail() + hint);
    // An unreadable index: the dock says so itself, beside the rows found before.
    if (!hint.isEmpty() && state != Availability::Unreadable)
        results->showUnavailable(searching->detail());
}

void SearchController::search()
{
    // A query of separators alone does nothing.
    if (!searchField->isEnabled() || !searching->search(searchField->text()))
        return;
    if (searching->failure().isEmpty())
        emit answered();
    openDock();
}

void SearchController::showList(const QString &name, const QList<int> &ids)
{
    searching->start(std::make_unique<PoemList>(ids), name);
    if (searching->failure().isEmpty())
        emit answered();
    openDock();
}

void SearchController::openDock()
{
    const bool shown = results->isVisible();
    results->show();
    results->raise();
    // Opened at a third of the window's width (a quarter in a window under 1,280 pixels),
    // room for its three columns without breaking the poem's lines on a small screen;
    // opened again, it keeps the width the reader gave it, up to that share.
    if (shown || results->isFloating())
        return;
    const bool first = !dockOpened;
    dockOpened = true;
    // Once the layout has placed it: until then it holds the width it was hidden with.
    QTimer::singleShot(0, this, [this, first] {
        const int widest = dockWidth(window->width());
        if (results->isVisible() && (first || results->width() > widest))
            window->resizeDocks({results}, {widest}, Qt::Horizontal);
    });
}

int SearchController::dockWidth(int windowWidth)
{
    return windowWidth < 1280 ? windowWidth / 4 : windowWidth / 3;
}

void SearchController::openPoem(int id, const QByteArray &cursor)
{
    // Rows found before a re-import name poems by running numbers that may be other
    // poems' now: the search runs again on the index in place, for a new choice.
    if (searching->isStale()) {
        searching->search(searching->query());
        emit message(tr("诗库已重新导入，搜索已按新的诗库重新进行，请再选一次。"), messageTime);
        return;
    }
    searching->setCurrent(cursor);
    if (core)
        core->showFound(id, searching->words());
}

void SearchController::step(int direction)
{
    const std::optional<SearchSource::Entry> entry = searching->step(direction);
    if (!entry) {
        emit message(rows->rowCount() == 0 ? tr("没有搜索结果")
                         : direction > 0   ? tr("已是最后一个搜索结果")
                                           : tr("已是第一个搜索结果"),
                     5000);
        return;
    }
    if (core)
        core->showFound(entry->id, searching->words());
    results->showPoemRow(entry->cursor);
}

void SearchController::rebuildIndex()
{
    if (!core) {
        QMessageBox::warning(
            window, tr("重建搜索索引"),
            tr("没有连接到 Lumo 的数据库，无法重建搜索索引。请检查数据库设置后重新启动 Lumo。"));
        return;
    }
    const QString failure = PoetryImport::rebuildSearch(window);
    if (!failure.isEmpty()) {
        QMessageBox::warning(window, tr("重建搜索索引"), failure);
        return;
    }
    // Results of the old index may name other poems: the next search reads the new one.
    searching->indexRebuilt();
    emit message(tr("搜索索引已重建。"), messageTime);
}
