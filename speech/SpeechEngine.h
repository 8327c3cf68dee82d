#pragma once

#include <QObject>
#include <QString>

#include <memory>

// What reads a text aloud: one text at a time, reporting when it is done. PoemSpeaker
// queues the lines through it; a test gives PoemSpeaker an engine of its own.
class SpeechEngine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The system's engine (Qt TextToSpeech), or null when the program was built without it.
    static std::unique_ptr<SpeechEngine> system();
    // Why nothing can be read, as far as is known without reaching the speech service;
    // empty when it is worth trying.
    virtual QString quickReason() const = 0;
    // Reaches the speech service, the first time only (it may take a second), and chooses
    // a Chinese voice; empty when ready to read, else why it cannot.
    virtual QString prepare() = 0;
    // Reads TEXT; `finished` follows when the engine is ready again.
    virtual void say(const QString &text) = 0;
    // Stops at once; no `finished` follows.
    virtual void stop() = 0;
    // The voice chosen by prepare(), as the engine names it.
    virtual QString voiceName() const = 0;

signals:
    void finished();
    // The engine went wrong while reading.
    void failed(const QString &why);
};
