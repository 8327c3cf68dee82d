#pragma once

#include "prosody/Reading.h"
#include "prosody/Tone.h"

#include <QHash>
#include <QList>
#include <QString>

class CharacterForms;

// The readings of every character: the 廣韻 as tshet-uinh 0.15.4 gives it (19,497
// characters), from prosody/data/readings.tsv. A character with at least one level and
// one oblique reading is a two-reading character (望, 看, 忘, 過, 聽; 1,849 of them).
class ToneTable
{
public:
    enum class Script { Traditional, Simplified };

    // The committed readings and OpenCC's one-to-many table, read once.
    static const ToneTable &standard();
    // Reads lines of `character TAB heading TAB tone TAB position TAB 反切`; # comments.
    explicit ToneTable(const QString &tsv, const CharacterForms *forms = nullptr);

    // The character's readings. A simplified text's character takes the union of the
    // readings of every traditional character that it stands for (后: 后 and 後). A
    // character without readings of its own takes those of its variants (衆: 眾).
    QList<Reading> readings(char32_t c, Script script = Script::Traditional) const;
    // Level, oblique, both for a two-reading character, unknown for one without readings.
    Tone tone(char32_t c, Script script = Script::Traditional) const;
    static Tone toneOf(const QList<Reading> &readings);
    // Whether the character has readings of its own.
    bool has(char32_t c) const { return table.contains(c); }

    int characterCount() const { return int(table.size()); }
    int twoReadingCount() const;

private:
    QHash<char32_t, QList<Reading>> table;
    const CharacterForms *forms = nullptr;
};
