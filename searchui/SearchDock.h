#pragma once

#include <QByteArray>
#include <QDockWidget>

class QLabel;
class QTreeView;
class SearchResultModel;

// The dock of search results: the number found above the hits, one row each. It only
// shows; activating a row (Enter, double-click) asks for that poem, or that poet.
class SearchDock : public QDockWidget
{
    Q_OBJECT

public:
    SearchDock(SearchResultModel *rows, QWidget *parent = nullptr);

    QTreeView *view() const { return results; }
    // Gives the keyboard to the results, at their current row; nothing while none are shown.
    void focusResults();
    // While there is no index to search: why, in place of the count, and what to do.
    void showUnavailable(const QString &reason);
    // The way out of an unusable index for a reader who never opens a terminal.
    static QString rebuildHint();

    // Makes the row of an entry (its cursor in the session) the current one, when listed.
    void showPoemRow(const QByteArray &cursor);

signals:
    // A poem's row: its running number, and its place in the session's order.
    void poemChosen(int id, const QByteArray &cursor);
    void poetChosen(const QString &dynastyNo, const QString &poetNo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showStatus();
    void showFailure(const QString &reason, bool indexUnusable);

    SearchResultModel *model;
    QLabel *status;
    QTreeView *results;
};
