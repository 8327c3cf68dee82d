#pragma once

#include <QDockWidget>
#include <QStringList>

class ConcordanceView;
class DisplayScript;
class QMainWindow;

// The concordance of the current search in a dock of its own ("concordanceDock"), below
// the window's centre: it wants the width that the results dock lacks. Hidden until the
// reader asks for it; what it has to say goes to the window's status bar as message().
class ConcordanceDock : public QDockWidget
{
    Q_OBJECT

public:
    ConcordanceDock(const DisplayScript *script, QMainWindow *window);

    // The concordance of the search's words, opened and focused; a word to search first
    // when there is none.
    void showConcordance(const QStringList &words, const QString &query);

    // While it is open, the concordance of a newer search, its count shown by then; where
    // the focus is stays. Nothing while hidden, or for the words on show already.
    void followSearch(const QStringList &words, const QString &query);

    ConcordanceView *view() const { return concordance; }

signals:
    // A row was activated: the poem, the word, and which of its places to mark.
    void poemChosen(int id, const QString &word, int occurrence);
    // A passing report for the status bar.
    void message(const QString &text);

private:
    QMainWindow *window;
    ConcordanceView *concordance;
};
