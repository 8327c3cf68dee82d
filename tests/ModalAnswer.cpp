/*
 * Polls every 10 ms for the active modal dialog and either hands it to the answer or, past its
 * patience, rejects it.
 */
#include "tests/ModalAnswer.h"

#include <QApplication>
#include <QDialog>

ModalAnswer::ModalAnswer(Answer reply, int patienceMs)
    : answer(std::move(reply)), patience(patienceMs)
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswer::poll);
    timer.start(10);
}

void ModalAnswer::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    // The QPointer turns null when its dialog is deleted, so a later dialog counts as new even at
    // the same address.
    const bool first = dialog != current;
    if (first) {
        current = dialog;
        clock.start();
    }
    if (clock.elapsed() > patience) {
        late = true;
        dialog->reject();
        return;
    }
    answer(dialog, first);
}
