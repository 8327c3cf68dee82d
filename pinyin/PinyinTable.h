#pragma once

#include "pinyin/ModernReading.h"

#include <QHash>
#include <QList>
#include <QString>

// Every character's modern readings (pinyin/data/readings.tsv, from Unihan), the 白读 among
// them (pinyin/data/colloquial.tsv) and the words in which a character takes one reading
// (pinyin/data/words.tsv), each word in its simplified and traditional forms, and the 叶音
// of rhymes (pinyin/data/rhyme-readings.tsv).
class PinyinTable
{
public:
    // A word that fixes the reading of one of its characters.
    struct Word
    {
        QList<char32_t> characters;
        int at = 0; // the character's place in the word
        QString syllable;
        Tone tone = Tone::Unknown;
        QString why;
    };

    // A reading a rhyme took in older verse (叶音: 斜 xiá in 下平六麻), for the tip only.
    struct RhymeReading
    {
        QString syllable;
        QString group;
        QString source;
    };

    // The committed tables, read once.
    static const PinyinTable &standard();
    // Reads the three tables (# comments): readings as `character TAB syllable TAB count TAB
    // default TAB 平|仄 TAB 反切 …`, colloquial readings as `character TAB syllable …`, words as
    // `word TAB character TAB syllable TAB 平|仄 TAB why`.
    PinyinTable(const QString &readings, const QString &colloquial, const QString &words,
                const QString &rhymeReadings = QString());

    // The character's readings, the 白读 marked; empty when it has none.
    QList<ModernReading> readings(char32_t c) const { return table.value(c); }
    // The words that hold the character.
    QList<Word> wordsOf(char32_t c) const { return words.value(c); }
    QList<RhymeReading> rhymeReadingsOf(char32_t c) const { return rhymes.value(c); }
    int characterCount() const { return int(table.size()); }

private:
    QHash<char32_t, QList<ModernReading>> table;
    QHash<char32_t, QList<Word>> words;
    QHash<char32_t, QList<RhymeReading>> rhymes;
};
