#pragma once

#include <QList>
#include <QString>

// Which of an engine's voices reads a poem: a Chinese voice is one whose language is zh,
// cmn (Mandarin) or yue (Cantonese). Mandarin comes first, an engine's plain voice before
// its variants (espeak-ng's "…+female2"), and one that reads romanized text as pinyin or
// jyutping before one that reads it as English: espeak-ng turns the characters it has no
// sound of its own for into pinyin, which its "latin as English" voice then spells out
// ("ci two" for 辞).
class ChineseVoice
{
public:
    struct Voice
    {
        QString name;
        // A BCP 47 tag: zh, zh-CN, cmn, yue-HK…; empty when unknown.
        QString language;
    };

    enum class Kind { None, Mandarin, Cantonese };
    static Kind kindOf(const QString &language);
    static bool isChinese(const QString &language) { return kindOf(language) != Kind::None; }
    // The voice to read with; -1 when none is Chinese.
    static int choose(const QList<Voice> &voices);
    // The language of a voice whose tag Qt could not hold (Qt 6.4 turns espeak-ng's "cmn"
    // into the C locale), from espeak-ng's English name of it; empty when it names none.
    static QString languageFromName(const QString &name);
};
