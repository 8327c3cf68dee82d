#pragma once

#include "prosody/Reading.h"

#include <QList>
#include <QString>

// A reading that the 廣韻 gives a character only in a named word (若 人者切 in 般若) or at a
// named place (不 甫鳩切, the question particle, at a clause's end): the reading by its 反切
// and heading, the word (empty for a name that no word of a poem gives, or for the
// character itself where a place is named), the place and the source that names them.
struct WordReading
{
    char32_t character = 0;
    QString fanqie;
    QString heading;
    QList<char32_t> word;
    // The word (or the character, where there is no word) must end the clause (句末).
    bool clauseEnd = false;
    // The reading stands outside the word too, and the word only chooses it among the
    // character's readings (a modern reading: 长安 cháng); else it is kept to the word.
    bool elsewhere = false;
    QString source;

    bool covers(const Reading &r) const { return r.fanqie == fanqie && r.heading == heading; }
    QString wordText() const { return QString::fromUcs4(word.constData(), word.size()); }
    // Whether the row names where its reading stands: a word, or a place.
    bool named() const { return !word.isEmpty() || clauseEnd; }
    // What a clause has where the row holds: the word, or the character at its place.
    QString heldText() const
    {
        return word.isEmpty() && clauseEnd ? QString::fromUcs4(&character, 1) : wordText();
    }
};
