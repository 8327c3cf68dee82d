#pragma once

#include <QLineEdit>

// The search field of the tool bar: Enter searches (returnPressed), Escape clears it, and
// the Down key goes on to the results (resultsWanted), so that a search and its choice
// need no mouse. Ctrl+U, which a line edit on X11 takes for deleting to the line's start,
// goes to the window: it opens the concordance of the search just typed.
class SearchField : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchField(QWidget *parent = nullptr);

    // Enabled with its usual hint, or disabled with the reason as placeholder and tip.
    void setAvailable(bool available, const QString &reason = QString(),
                      const QString &detail = QString());

signals:
    void resultsWanted();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
