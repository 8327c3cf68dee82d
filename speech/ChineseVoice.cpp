/*
 * Sorts voices by language tag and gives the Chinese ones a rank, the lowest winning. choose()
 * relies on kindOf(), so a voice with an empty tag is passed over unless the caller fills the tag
 * in first, for instance through languageFromName().
 */
#include "speech/ChineseVoice.h"

#include <QStringList>

ChineseVoice::Kind ChineseVoice::kindOf(const QString &language)
{
    // Case and separator are evened out first, so "zh_YUE" splits into zh and yue and is
    // Cantonese, while zh-CN is Mandarin.
    const QStringList tags =
        language.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    const QString primary = tags.value(0);
    if (primary == QLatin1String("yue")
        || (primary == QLatin1String("zh") && tags.value(1) == QLatin1String("yue")))
        return Kind::Cantonese;
    if (primary == QLatin1String("zh") || primary == QLatin1String("cmn"))
        return Kind::Mandarin;
    return Kind::None;
}

int ChineseVoice::choose(const QList<Voice> &voices)
{
    int best = -1;
    int bestRank = 0;
    for (int i = 0; i < voices.size(); ++i) {
        const Kind kind = kindOf(voices[i].language);
        if (kind == Kind::None)
            continue;
        // Lower is better: Mandarin, the plain voice, then the romanization read as such.
        const QString &name = voices[i].name;
        const bool romanized = name.contains(QLatin1String("Pinyin"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("Jyutping"), Qt::CaseInsensitive);
        // Each weight exceeds the sum of the lesser ones: a Mandarin variant without romanization
        // gets 0 + 2 + 1 = 3, still ahead of the best Cantonese voice at 4. On equal ranks the
        // earlier voice stays.
        const int rank = (kind == Kind::Mandarin ? 0 : 4)
            + (name.contains(QLatin1Char('+')) ? 2 : 0) + (romanized ? 0 : 1);
        if (best < 0 || rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

QString ChineseVoice::languageFromName(const QString &name)
{
    if (name.contains(QLatin1String("Mandarin"), Qt::CaseInsensitive))
        return QStringLiteral("cmn");
    if (name.contains(QLatin1String("Cantonese"), Qt::CaseInsensitive))
        return QStringLiteral("yue");
    return {};
}
