#pragma once

#include <QElapsedTimer>
#include <QObject>

// The moment a widget is next painted after the clock is armed: installed as an event
// filter on the viewport the reader looks at.
class PaintClock : public QObject
{
public:
    void arm();
    // Milliseconds since arm().
    double elapsed() const { return clock.nsecsElapsed() / 1e6; }
    // Milliseconds from arm() to the first paint after it; negative until then.
    double painted = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QElapsedTimer clock;
};
