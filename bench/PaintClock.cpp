/*
 * Stamps the first paint a watched object gets after arm(), and passes each event on unconsumed.
 */
#include "bench/PaintClock.h"

#include <QEvent>

void PaintClock::arm()
{
    clock.start();
    painted = -1;
}

bool PaintClock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && painted < 0 && clock.isValid())
        painted = clock.nsecsElapsed() / 1e6;
    return QObject::eventFilter(watched, event);
}
