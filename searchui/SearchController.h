#pragma once

#include <QList>
#include <QObject>
#include <QString>

class DisplayScript;
class QMainWindow;
class ReaderCore;
class SearchDock;
class SearchField;
class SearchResultModel;
class SearchSession;

// The window's search, put together: the field, the results' dock and their model over
// one session (search/SearchSession), which works everything out; this only shows what the
// session says and hands a chosen poem or poet to the reader's core. It opens the dock on
// a search, and steps through the results for F3 and Shift+F3.
class SearchController : public QObject
{
    Q_OBJECT

public:
    // `core` is null when there is no connection to the database.
    SearchController(QMainWindow *mainWindow, ReaderCore *reader, const DisplayScript *script);

    SearchSession *session() const { return searching; }
    SearchField *field() const { return searchField; }
    SearchDock *dock() const { return results; }
    SearchResultModel *model() const { return rows; }
    // The widest the results' dock opens in a window this wide: a third of it, a quarter
    // under 1,280 pixels, where the poem needs the room.
    static int dockWidth(int windowWidth);

    // 查找: the keyboard to the field, its text selected.
    void focusField();
    // Searches for what the field holds, and opens the dock.
    void search();
    // A list of poems (an anthology, a school grade) in the results, in its own order,
    // under its name; F3 steps through it as through a search's.
    void showList(const QString &name, const QList<int> &ids);
    // F3, Shift+F3: the next or previous poem of the results, or a word at either end.
    void step(int direction);
    // Whether search is available, shown on the field and in the dock.
    void checkAvailability();
    // 系统 → 重建搜索索引…: the importer's rebuild in its progress dialog.
    void rebuildIndex();

signals:
    // A confirmation or a word at an end for the status bar, for `timeout` milliseconds.
    void message(const QString &text, int timeout);
    // A search whose statements the server all answered.
    void answered();

private:
    void showAvailability();
    // Opens the results dock, at its first width on the first time.
    void openDock();
    void openPoem(int id, const QByteArray &cursor);

    QMainWindow *window;
    ReaderCore *core;
    SearchSession *searching;
    SearchField *searchField;
    SearchResultModel *rows;
    SearchDock *results;
    // Whether the results dock was opened in this run (its first width is the window's).
    bool dockOpened = false;
};
