/*
 * Runs one child process through QProcess signals and turns its end into finished(bool). Standard
 * output is cut into lines, error output is kept as a bounded tail, and ended() or failedToStart()
 * makes the failure text. start() resets these buffers, so an object can serve several runs in
 * turn. The running flag is separate from the process's own state: it drops only when the reason
 * is set, just before finished is emitted.
 */
#include "setup/ToolProcess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {

// What is kept of the error output for the message: its end says why.
constexpr int keptErrors = 4096;
constexpr int shownErrorLines = 8;

QString lastLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Of twelve non-empty lines, the first four are dropped.
    if (lines.size() > shownErrorLines)
        lines = lines.mid(lines.size() - shownErrorLines);
    return lines.join(QLatin1Char('\n')).trimmed();
}

} // namespace

ToolProcess::ToolProcess(QObject *parent) : QObject(parent)
{
    connect(&process, &QProcess::readyReadStandardOutput, this, &ToolProcess::readOutput);
    connect(&process, &QProcess::readyReadStandardError, this, [this] {
        errors += process.readAllStandardError();
        if (errors.size() > keptErrors)
            errors = errors.right(keptErrors);
    });
    connect(&process, &QProcess::finished, this, &ToolProcess::ended);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash arrives here too, but ended() reports it. After a failed start QProcess emits no
        // finished signal, so the run has to be ended from here.
        if (error == QProcess::FailedToStart)
            failedToStart();
    });
}

ToolProcess::~ToolProcess()
{
    if (process.state() != QProcess::NotRunning) {
        // Otherwise the wait below would deliver the end to ended(), which would emit finished
        // from an object under destruction.
        process.disconnect(this);
        process.kill();
        process.waitForFinished(3000);
    }
}

void ToolProcess::start(const QString &program, const QStringList &arguments,
                        const QProcessEnvironment &environment)
{
    name = QFileInfo(program).fileName();
    pending.clear();
    errors.clear();
    lastRead.clear();
    reason.clear();
    cancelled = false;
    // Set before process.start(), because a start that fails inside that call must be able to
    // clear it again.
    running = true;
    process.setProcessEnvironment(environment);
    process.start(program, arguments, QIODevice::ReadOnly);
}

void ToolProcess::setErrorsAsLines(bool on)
{
    process.setProcessChannelMode(on ? QProcess::MergedChannels : QProcess::SeparateChannels);
}

void ToolProcess::cancel()
{
    if (!running)
        return;
    cancelled = true;
    process.terminate();
    QTimer::singleShot(3000, &process, [this] {
        if (process.state() != QProcess::NotRunning)
            process.kill();
    });
}

bool ToolProcess::isRunning() const
{
    return running;
}

bool ToolProcess::waitForEnd(int ms)
{
    if (!running)
        return true;
    QEventLoop loop;
    connect(this, &ToolProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return !running;
}

void ToolProcess::readOutput()
{
    pending += process.readAllStandardOutput();
    int end;
    // A read may stop in mid-line: of "ab\ncd", "ab" is sent and "cd" waits in pending. Decoding
    // only whole lines also keeps a multi-byte character from being split between two reads.
    while ((end = pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending.left(end));
        pending.remove(0, end + 1);
        keep(line);
        emit lineRead(line);
    }
}

void ToolProcess::keep(const QString &line)
{
    lastRead << line;
    if (lastRead.size() > shownErrorLines)
        lastRead.removeFirst();
}

void ToolProcess::ended(int exitCode, QProcess::ExitStatus status)
{
    readOutput();
    if (!pending.isEmpty()) {
        const QString line = QString::fromUtf8(pending);
        pending.clear();
        keep(line);
        emit lineRead(line);
    }
    errors += process.readAllStandardError();
    QString said = lastLines(errors);
    // With merged channels the error output arrives as lines, so the last of those explain the
    // failure instead.
    if (said.isEmpty())
        said = lastRead.join(QLatin1Char('\n')).trimmed();
    // A run that ended well before a late cancel took effect is a success all the same.
    if (status == QProcess::NormalExit && exitCode == 0)
        cancelled = false;
    // Cancellation is tested first, since a program stopped by SIGTERM would otherwise be reported
    // as crashed.
    if (cancelled)
        reason = tr("已取消。");
    else if (status == QProcess::CrashExit)
        reason = tr("%1 意外终止。").arg(name);
    else if (exitCode != 0)
        reason = said.isEmpty() ? tr("%1 以状态 %2 结束。").arg(name).arg(exitCode) : said;
    running = false;
    emit finished(reason.isEmpty());
}

void ToolProcess::failedToStart()
{
    reason = tr("无法运行 %1：%2").arg(name, process.errorString());
    running = false;
    emit finished(false);
}
