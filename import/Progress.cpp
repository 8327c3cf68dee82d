/*
 * Turns counts of work done into progress output on a C stream. start() resets the clock and the
 * marks that update() uses to hold back output, so it comes before the first update() of each
 * stage. update() takes one of three paths, and finish() closes a bar left open.
 */
#include "import/Progress.h"

#include <unistd.h>

namespace {

QString clockText(double seconds)
{
    // Rounded before the split, so the seconds never show 60: 59.6 gives 1:00.
    const qint64 s = qint64(seconds + 0.5);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

Progress::Progress(FILE *stream) : Progress(stream, isatty(fileno(stream)) != 0) { }

Progress::Progress(FILE *stream, bool isTerminal) : out(stream), terminal(isTerminal) { }

Progress Progress::forProgram(FILE *out)
{
    Progress p(out, false);
    p.program = true;
    return p;
}

void Progress::start(const QString &name, const QString &unitName)
{
    // Ends a bar still open, which the new stage would otherwise overwrite.
    finish();
    ++stageNumber;
    stage = name;
    unit = unitName;
    clock.start();
    lastDraw = -1;
    lastTenth = -1;
}

void Progress::update(qint64 done, qint64 total, const QString &extra)
{
    const qint64 now = clock.elapsed();
    if (program) {
        // The first update of a stage and the one that reaches the total are never held back.
        if (lastDraw >= 0 && now - lastDraw < 100 && done < total)
            return;
        lastDraw = now;
        std::fprintf(out, "progress %d %lld %lld %s\n", stageNumber, static_cast<long long>(done),
                     static_cast<long long>(total), qPrintable(stage));
        std::fflush(out);
        return;
    }
    const double seconds = now / 1000.0;
    const double rate = seconds > 0 ? done / seconds : 0;
    // 300 of 1200 in 10 s is 30/s, so 900 remaining show as 0:30.
    const QString left =
        rate > 0 && total > done ? clockText((total - done) / rate) : QStringLiteral("0:00");
    QString counts = QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(unit);
    if (!extra.isEmpty())
        counts += QStringLiteral(", ") + extra;
    const QString tail =
        QStringLiteral("%1  %2/s  %3 left").arg(counts).arg(qint64(rate)).arg(left);
    if (terminal) {
        if (lastDraw >= 0 && now - lastDraw < 100 && done < total)
            return;
        lastDraw = now;
        constexpr int width = 30;
        const int filled = total > 0 ? int(width * done / total) : width;
        const QString bar =
            QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-'));
        // The escape clears what a longer earlier line left behind.
        std::fprintf(out, "\r%s [%s] %s\033[K", qPrintable(stage), qPrintable(bar),
                     qPrintable(tail));
        std::fflush(out);
        drawn = true;
        return;
    }
    // Of 100, 19 gives 1 and 20 gives 2; an empty stage counts as complete.
    const int tenth = total > 0 ? int(10 * done / total) : 10;
    if (tenth == lastTenth)
        return;
    lastTenth = tenth;
    std::fprintf(out, "%s: %s\n", qPrintable(stage), qPrintable(tail));
    std::fflush(out);
}

void Progress::finish()
{
    if (terminal && drawn) {
        std::fputc('\n', out);
        std::fflush(out);
    }
    drawn = false;
}
