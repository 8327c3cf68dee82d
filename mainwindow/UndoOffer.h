#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// What a command that asks no question offers instead: "已清空书签 · 撤销" in the status bar
// for as long as a confirmation stays there, its button ("undoClear") undoing the command.
// A new offer takes the place of the one before.
class UndoOffer : public QObject
{
    Q_OBJECT

public:
    UndoOffer(QStatusBar *bar, QObject *parent);

    void offer(const QString &text, std::function<void()> undo);
    // The offer goes unused.
    void withdraw();
    bool isOffered() const;
    QPushButton *button() const { return undoButton; }

private:
    QStatusBar *bar;
    QWidget *box;
    QLineEdit *label;
    QPushButton *undoButton;
    QTimer expiry;
    std::function<void()> undo;
};
