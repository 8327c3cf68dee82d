#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// The undo of a deleted draft in a status bar: "已删除草稿《…》 · 撤销" for a few seconds, its
// button ("undoDraftDelete") putting the draft back, as the main window offers the undo
// of a clear. A new offer takes the place of the one before.
class DraftUndo : public QObject
{
    Q_OBJECT

public:
    static constexpr int offerTime = 10000;

    // With no bar the offer is still made and taken (take()), but not shown.
    DraftUndo(QStatusBar *bar, QObject *parent);
    ~DraftUndo() override;

    void offer(const QString &text, std::function<void()> undo);
    void withdraw();
    bool isOffered() const;
    // Runs the undo of the offer, if there is one.
    void take();
    QPushButton *button() const { return undoButton; }

private:
    QStatusBar *bar;
    QWidget *box;
    QLineEdit *label;
    QPushButton *undoButton;
    QTimer expiry;
    std::function<void()> undo;
};
