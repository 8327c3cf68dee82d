#pragma once

#include "speech/SpeechEngine.h"

#include <QString>
#include <QTextToSpeech>

#include <memory>

// Qt TextToSpeech (on Debian its speech-dispatcher plugin, with espeak-ng's voices) as
// the engine that reads the poem. It reaches the service only when first asked to read:
// starting speech-dispatcher takes about a second, which no reader who never listens
// should wait for.
class QtSpeechEngine : public SpeechEngine
{
    Q_OBJECT

public:
    QtSpeechEngine();
    ~QtSpeechEngine() override;

    QString quickReason() const override;
    QString prepare() override;
    void say(const QString &text) override;
    void stop() override;
    QString voiceName() const override;

private:
    void stateChanged(QTextToSpeech::State state);

    std::unique_ptr<QTextToSpeech> speech;
    bool prepared = false;
    QString reason;
    // A text given and not yet done, and whether the engine has begun it: a Ready left
    // over from a stop before it ends nothing.
    bool saying = false;
    bool begun = false;
};
