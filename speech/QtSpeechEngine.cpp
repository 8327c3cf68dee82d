/*
 * Wraps QTextToSpeech so that one text at a time is spoken with a Chinese voice. prepare() has to
 * succeed before say() has any effect: it looks for the voice and leaves speech null when there is
 * none. say() then sets two flags, by which stateChanged() turns the state changes into at most
 * one finished or failed signal per text.
 */
#include "speech/QtSpeechEngine.h"

#include "speech/ChineseVoice.h"

#include <QList>
#include <QLocale>
#include <QVoice>

QtSpeechEngine::QtSpeechEngine() = default;

QtSpeechEngine::~QtSpeechEngine() = default;

QString QtSpeechEngine::quickReason() const
{
    if (prepared)
        return reason;
    if (QTextToSpeech::availableEngines().isEmpty())
        return tr("没有语音引擎：请安装 qt6-speech-speechd-plugin 与 speech-dispatcher");
    return {};
}

QString QtSpeechEngine::prepare()
{
    // The first outcome holds for the life of this object, a failure included.
    if (prepared)
        return reason;
    prepared = true;
    reason = quickReason();
    if (!reason.isEmpty())
        return reason;
    speech = std::make_unique<QTextToSpeech>();
    // The state may be Error here only because the reader's own locale has no voice.
    const QList<QLocale> locales = speech->availableLocales();
    if (locales.isEmpty()) {
        const QString why = speech->errorString();
        reason = why.isEmpty() ? tr("语音服务（speech-dispatcher）没有应答")
                               : tr("语音服务（speech-dispatcher）没有应答：%1").arg(why);
        speech.reset();
        return reason;
    }
    // Voices are listed by locale. A language Qt cannot hold in a locale (espeak-ng's
    // Mandarin, "cmn") comes as the C locale, named in the voice's name alone.
    QList<QVoice> voices;
    // Filled in step with voices: the index that choose() finds in this list is used in the other.
    QList<ChineseVoice::Voice> named;
    for (const QLocale &locale : locales) {
        const QLocale::Language language = locale.language();
        if (language != QLocale::Chinese && language != QLocale::Cantonese
            && language != QLocale::C)
            continue;
        // availableVoices() lists the voices of the current locale, so the locale has to be set
        // first.
        speech->setLocale(locale);
        for (const QVoice &voice : speech->availableVoices()) {
            const QLocale::Language of = voice.locale().language();
            voices << voice;
            // Chinese gives zh and Cantonese yue; a C-locale voice whose name tells neither gets
            // an empty tag, which choose() passes over.
            named << ChineseVoice::Voice{voice.name(),
                                         of == QLocale::C
                                             ? ChineseVoice::languageFromName(voice.name())
                                             : QLocale::languageToCode(of)};
        }
    }
    const int chosen = ChineseVoice::choose(named);
    if (chosen < 0) {
        reason = tr("语音服务没有中文语音（语言为 zh、cmn 或 yue）：请安装 espeak-ng 与 "
                    "speech-dispatcher-espeak-ng");
        speech.reset();
        return reason;
    }
    // The voice's own locale first: the engine lists and sets voices by locale.
    speech->setLocale(voices[chosen].locale());
    speech->setVoice(voices[chosen]);
    connect(speech.get(), &QTextToSpeech::stateChanged, this, &QtSpeechEngine::stateChanged);
    return {};
}

void QtSpeechEngine::say(const QString &text)
{
    if (!speech)
        return;
    // Both are set before the call, as the state may change during it. With begun false, a Ready
    // that comes before this text is spoken is not taken for its end.
    saying = true;
    begun = false;
    speech->say(text);
}

void QtSpeechEngine::stop()
{
    // Cleared first, so that a Ready caused by the stop is not reported as finished.
    saying = false;
    if (speech)
        speech->stop();
}

QString QtSpeechEngine::voiceName() const
{
    return speech ? speech->voice().name() : QString();
}

void QtSpeechEngine::stateChanged(QTextToSpeech::State state)
{
    if (!saying)
        return;
    switch (state) {
    case QTextToSpeech::Speaking:
        begun = true;
        break;
    case QTextToSpeech::Ready:
        if (begun) {
            // Cleared before the signal, so that a receiver calling say() at once keeps the flag
            // it sets.
            saying = false;
            emit finished();
        }
        break;
    case QTextToSpeech::Error:
        saying = false;
        emit failed(speech->errorString());
        break;
    case QTextToSpeech::Paused:
        break;
    }
}
