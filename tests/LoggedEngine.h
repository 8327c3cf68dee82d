#pragma once

#include "speech/SpeechEngine.h"

#include <QString>
#include <QStringList>

// A speech engine of the tests' own: it notes what it is told into the test's log
// ("prepare", "say(text)", "stop"), and finishes a text or fails only when the test says.
class LoggedEngine : public SpeechEngine
{
    Q_OBJECT

public:
    explicit LoggedEngine(QStringList *log);

    // What quickReason() and prepare() answer; empty: it can read.
    QString quick;
    QString atPrepare;

    QString quickReason() const override { return quick; }
    QString prepare() override;
    void say(const QString &text) override;
    void stop() override;
    QString voiceName() const override { return QStringLiteral("logged"); }

    void finish() { emit finished(); }
    void fail(const QString &why) { emit failed(why); }

private:
    QStringList *log;
};
