#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class SpeechEngine;

// Reads a poem aloud line by line (a line as stored: one line of the text). Each line is
// given to the engine only when it is done with the one before, and after a pause at
// that line's end: an engine given the whole poem would run the lines together, and a
// queue of them could not be stopped between two. It says which line it is reading, so
// the page can mark it, and stops when asked or at the end.
class PoemSpeaker : public QObject
{
    Q_OBJECT

public:
    // Null ENGINE: the program was built without one.
    explicit PoemSpeaker(std::unique_ptr<SpeechEngine> engine, QObject *parent = nullptr);
    ~PoemSpeaker() override;

    // The pause after each line, in milliseconds.
    static constexpr int linePause = 700;
    void setPause(int milliseconds) { pause.setInterval(milliseconds); }

    // Why nothing can be read, as far as is known before the first reading; empty when it
    // is worth trying.
    QString unavailableReason() const;
    // Reads TEXT from its first line, in place of anything being read. False, with
    // `unavailable` told, when the engine cannot read; false too when TEXT has nothing to
    // read.
    bool read(const QString &text);
    bool isReading() const { return reading; }
    // The engine's voice, once a reading has begun.
    QString voiceName() const;

public slots:
    void stop();

signals:
    // The line being read: where it begins in the text and how long it is.
    void lineStarted(int start, int length);
    void readingChanged(bool reading);
    // The engine cannot read, or went wrong while reading; the reading, if any, stopped.
    void unavailable(const QString &reason);

private:
    struct Line
    {
        int start;
        QString text;
    };
    static QList<Line> linesOf(const QString &text);
    void sayNext();
    void lineDone();
    void failed(const QString &why);
    void finish();

    std::unique_ptr<SpeechEngine> engine;
    QList<Line> lines;
    int next = 0;
    bool reading = false;
    QTimer pause;
};
