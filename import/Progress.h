#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// Progress of one stage: a bar redrawn in place on a terminal (done, rate, time left),
// plain lines every tenth of the way otherwise, so logs stay readable; or, for another
// program to read, "progress STAGE DONE TOTAL NAME" at most ten times a second, STAGE
// counting the stages from 1.
class Progress
{
public:
    explicit Progress(FILE *out = stdout);
    Progress(FILE *out, bool terminal);
    static Progress forProgram(FILE *out);

    void start(const QString &stage, const QString &unit);
    // `extra` follows the counts, e.g. the poems read so far.
    void update(qint64 done, qint64 total, const QString &extra = QString());
    void finish();

private:
    FILE *out;
    bool terminal;
    bool program = false;
    int stageNumber = 0;
    QString stage;
    QString unit;
    QElapsedTimer clock;
    qint64 lastDraw = -1;
    int lastTenth = -1;
    bool drawn = false;
};
