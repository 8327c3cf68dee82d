#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QDialog;

// Answers the modal dialogs that open while it lives, the one way every test program
// does it: at each tick of an event loop (the dialog's own) the dialog on top is handed
// to the answer, until it closes. The answer may leave it open for a later tick (a file
// dialog may still be reading its folder). A dialog still open after five seconds (or the
// patience given) is rejected, so that a test fails instead of hanging.
class ModalAnswer : public QObject
{
public:
    // `first` is true the first time this dialog is handed over.
    using Answer = std::function<void(QDialog *dialog, bool first)>;

    explicit ModalAnswer(Answer answer, int patienceMs = 5000);

    // Whether a dialog had to be rejected for taking too long.
    bool timedOut() const { return late; }

private:
    void poll();

    Answer answer;
    QTimer timer;
    QElapsedTimer clock;
    QPointer<QDialog> current;
    bool late = false;
    int patience;
};
