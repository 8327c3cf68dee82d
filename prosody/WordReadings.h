#pragma once

#include "prosody/Reading.h"
#include "prosody/ToneTable.h"
#include "prosody/WordReading.h"

#include <QHash>
#include <QList>
#include <QString>

class CharacterForms;
struct Clause;

// The readings kept to named words or places (prosody/data/word-readings.tsv): outside
// them such a reading is dropped, and inside one of them it is the reading taken.
class WordReadings
{
public:
    static const WordReadings &standard();
    // The words that fix a modern reading (prosody/data/xinyun-words.tsv, from
    // pinyin/data/words.tsv), for ToneTable::xinyun()'s readings.
    static const WordReadings &xinyun();
    // Reads lines of `character TAB 反切 TAB heading TAB tone TAB word TAB place TAB source`
    // and optionally `TAB 1` where the reading stands elsewhere too (place: empty, or 句末
    // for a clause's end); # comments. A simplified clause is matched through `forms` (华山
    // for 華山).
    explicit WordReadings(const QString &tsv, const CharacterForms *forms = nullptr);

    // What the words decide for the character at `index` of the clause, whose readings
    // are `readings`: the rows that concern them, the word the clause has there (empty
    // for none; the character itself where a place holds) and the readings that stand.
    struct Choice
    {
        QList<WordReading> rows;
        QString word;
        QList<Reading> kept;
    };
    Choice choose(const Clause &clause, int index, const QList<Reading> &readings,
                  ToneTable::Script script) const;
    bool restricts(char32_t c) const { return rows.contains(c); }
    int size() const;

private:
    bool same(char32_t inText, char32_t inWord, ToneTable::Script script) const;
    bool hasWordAt(const Clause &clause, int index, const WordReading &row,
                   ToneTable::Script script) const;
    bool holdsAt(const Clause &clause, int index, const WordReading &row,
                 ToneTable::Script script) const;

    QHash<char32_t, QList<WordReading>> rows;
    const CharacterForms *forms = nullptr;
};
