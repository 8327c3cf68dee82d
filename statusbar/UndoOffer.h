#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// What a command that asks no question offers instead: "已清空书签 · 撤销" or "已删除草稿《…》 ·
// 撤销" in the status bar for as long as a confirmation stays there (offerTime), its button
// undoing the command. A new offer takes the place of the one before. Without a bar the
// offer is still made and taken (take()), but not shown.
class UndoOffer : public QObject
{
    Q_OBJECT

public:
    static constexpr int offerTime = 10000;

    // `buttonName`: the object name of the button, for the window's tests and tools.
    UndoOffer(QStatusBar *bar, QObject *parent,
              const QString &buttonName = QStringLiteral("undoClear"));
    ~UndoOffer() override;

    void offer(const QString &text, std::function<void()> undo);
    // The offer goes unused.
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
