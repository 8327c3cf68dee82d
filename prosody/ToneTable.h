#pragma once

#include "prosody/Reading.h"
#include "prosody/Tone.h"

#include <QHash>
#include <QList>
#include <QString>

class CharacterForms;
class WordReadings;

// The readings of every character: the 廣韻 as tshet-uinh 0.15.4 gives it (19,497
// characters), with the readings its glosses point to (忘 「又音亡」) and two by hand (漫,
// 探), from prosody/data/readings.tsv. A character with at least one level and one oblique
// reading is a two-reading character (望, 看, 忘, 過, 聽; 1,941 of them).
// A character that the 廣韻 writes in another form takes that form's readings, through
// the links of prosody/data/linked-forms.tsv (窗: 窓 and 窻; 魂: 䰟).
class ToneTable
{
public:
    enum class Script { Traditional, Simplified };

    // The committed readings and links and OpenCC's one-to-many table, read once.
    static const ToneTable &standard();
    // The modern readings for the rhyme book 中华新韵 (prosody/data/xinyun.tsv, from
    // Unihan's): a reading's tone is its modern one, 1st and 2nd 平, 3rd 上 and 4th 去, with
    // no 入声 (白 and 国 are level); its heading is the final with the tone's number (an1),
    // which RhymeBook::xinyun() places in its 韵, and its position the syllable (kān). A
    // character with readings of both classes (看 kān kàn) fits either tone, unless a word
    // that fixes its reading decides (WordReadings::xinyun(): 长安 cháng).
    static const ToneTable &xinyun();
    // Reads lines of `character TAB heading TAB tone TAB position TAB 反切`, and links as
    // `character TAB form TAB 反切 (empty for all the form's readings)`; # comments.
    explicit ToneTable(const QString &tsv, const CharacterForms *forms = nullptr,
                       const QString &links = QString());

    // A character's readings and where they come from: `forms` names the linked forms
    // whose readings they are, and is empty when they are the character's own.
    struct Lookup
    {
        QList<Reading> readings;
        QList<char32_t> forms;
    };
    // The character's readings. A simplified text's character takes the union of the
    // readings of every traditional character that it stands for (后: 后 and 後). A
    // character without readings of its own takes those of its variants (衆: 眾), else
    // those of its linked forms, or of its traditional forms' (间: 間, linked to 閒).
    Lookup lookUp(char32_t c, Script script = Script::Traditional) const;
    QList<Reading> readings(char32_t c, Script script = Script::Traditional) const
    {
        return lookUp(c, script).readings;
    }
    // Level, oblique, both for a two-reading character, unknown for one without readings.
    Tone tone(char32_t c, Script script = Script::Traditional) const;
    static Tone toneOf(const QList<Reading> &readings);
    // Whether the character has readings of its own.
    bool has(char32_t c) const { return table.contains(c); }

    int characterCount() const { return int(table.size()); }
    int twoReadingCount() const;
    int linkedCount() const { return int(linked.size()); }
    // The readings kept to words that go with these readings: WordReadings::standard() for
    // the 廣韻's, WordReadings::xinyun() for the modern ones.
    const WordReadings &words() const;

private:
    struct Link
    {
        char32_t form;
        QString fanqie; // empty: every reading of the form
    };
    void addLinked(char32_t c, Lookup &found) const;

    QHash<char32_t, QList<Reading>> table;
    QHash<char32_t, QList<Link>> linked;
    const CharacterForms *forms = nullptr;
    const WordReadings *wordRows = nullptr; // null: WordReadings::standard()
};
