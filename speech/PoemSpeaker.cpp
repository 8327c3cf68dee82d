/*
 * Drives an engine through a text with a loop of signals: sayNext() hands over a line, the
 * engine's finished signal leads to lineDone(), and the pause timer calls sayNext() again until
 * the lines run out. The reading flag guards these steps, so a signal that comes after the end
 * does nothing.
 */
#include "speech/PoemSpeaker.h"

#include "speech/SpeechEngine.h"

#include <QStringList>

#include <algorithm>

PoemSpeaker::PoemSpeaker(std::unique_ptr<SpeechEngine> e, QObject *parent)
    : QObject(parent), engine(std::move(e))
{
    pause.setSingleShot(true);
    pause.setInterval(linePause);
    connect(&pause, &QTimer::timeout, this, &PoemSpeaker::sayNext);
    if (engine) {
        connect(engine.get(), &SpeechEngine::finished, this, &PoemSpeaker::lineDone);
        connect(engine.get(), &SpeechEngine::failed, this, &PoemSpeaker::failed);
    }
}

PoemSpeaker::~PoemSpeaker()
{
    if (reading && engine)
        engine->stop();
}

QString PoemSpeaker::unavailableReason() const
{
    if (!engine)
        return tr("这个 Lumo 构建时没有 Qt TextToSpeech（qt6-speech-dev），不能朗读");
    return engine->quickReason();
}

QString PoemSpeaker::voiceName() const
{
    return engine ? engine->voiceName() : QString();
}

QList<PoemSpeaker::Line> PoemSpeaker::linesOf(const QString &text)
{
    QList<Line> found;
    int start = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A line of punctuation or space alone has nothing to say.
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            found.append({start, line});
        // Skipped lines count too, plus one for the newline, so a start is an offset into the
        // whole text: in "ab\n\ncd" the second kept line starts at 4.
        start += int(line.size()) + 1;
    }
    return found;
}

bool PoemSpeaker::read(const QString &text)
{
    stop();
    const QString reason = engine ? engine->prepare() : unavailableReason();
    if (!reason.isEmpty()) {
        emit unavailable(reason);
        return false;
    }
    lines = linesOf(text);
    if (lines.isEmpty())
        return false;
    next = 0;
    reading = true;
    emit readingChanged(true);
    sayNext();
    return true;
}

void PoemSpeaker::sayNext()
{
    if (!reading)
        return;
    // The last line has its pause too, so the end is told only after it.
    if (next >= lines.size()) {
        finish();
        return;
    }
    const Line &line = lines[next];
    emit lineStarted(line.start, int(line.text.size()));
    engine->say(line.text);
}

void PoemSpeaker::lineDone()
{
    if (!reading)
        return;
    ++next;
    pause.start();
}

void PoemSpeaker::stop()
{
    if (!reading)
        return;
    // The flag is still set here: should the engine report the line as done during this call,
    // lineDone() would start the pause, and finish() then stops it.
    engine->stop();
    finish();
}

void PoemSpeaker::failed(const QString &why)
{
    if (!reading)
        return;
    // Finished first, so that a listener to unavailable finds isReading() false.
    finish();
    emit unavailable(why.isEmpty() ? tr("朗读出错") : tr("朗读出错：%1").arg(why));
}

void PoemSpeaker::finish()
{
    pause.stop();
    reading = false;
    lines.clear();
    emit readingChanged(false);
}
