#pragma once

#include "prosody/Tone.h"

#include <QString>
#include <QStringList>

// The reading chosen for one Han character of a poem, and why: the form's slot (律读), a
// word, the commonest reading, or none (the character has no modern reading).
struct PinyinChoice
{
    enum class Reason { None, Form, Word, Frequency };

    int offset = 0; // where it stands in the poem's text, in UTF-16 units
    char32_t character = 0;
    QString syllable; // empty when there is none
    Reason reason = Reason::None;
    // The tone its slot asks for, when the form chose.
    Tone wanted = Tone::Unknown;
    // The commonest reading of the character (今读), every reading a classical text may take
    // (白读 left out), and the word that chose, with its reason.
    QString commonest;
    QStringList readings;
    QString word;
    QString why;
    // A rhyme's 叶音 and the group it is read for, told in the tip and never chosen.
    QString rhymeReading;
    QString rhymeGroup;

    // 多音: more than one reading to choose from.
    bool polyphonic() const { return readings.size() > 1; }
    // The form chose another reading than the commonest (看 kān in a level slot).
    bool formReading() const { return reason == Reason::Form && syllable != commonest; }
};
