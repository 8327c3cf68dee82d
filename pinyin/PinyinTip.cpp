/*
 * Collects up to four independent lines in a fixed order and joins them, so no trailing line break
 * is left.
 */
#include "pinyin/PinyinTip.h"

QString PinyinTip::of(const PinyinChoice &choice)
{
    QStringList lines;
    if (choice.formReading())
        lines << tr("律读：此处应%1，今读 %2")
                     .arg(choice.wanted == Tone::Level ? tr("平") : tr("仄"), choice.commonest);
    // One arg() call fills all three places at once, so a % sign inside the word or its reason is
    // not taken for a placeholder.
    if (choice.reason == PinyinChoice::Reason::Word)
        lines << tr("%1读 %2：%3").arg(choice.word, choice.syllable, choice.why);
    if (!choice.rhymeReading.isEmpty())
        lines << tr("叶音：押%1时旧读 %2").arg(choice.rhymeGroup, choice.rhymeReading);
    if (choice.polyphonic())
        lines << tr("多音：%1").arg(choice.readings.join(QStringLiteral("、")));
    return lines.join(QLatin1Char('\n'));
}
