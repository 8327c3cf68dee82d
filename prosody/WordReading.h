#pragma once

#include "prosody/Reading.h"

#include <QList>
#include <QString>

// A reading that the 廣韻 gives a character only in a named word (若 人者切 in 般若): the
// reading by its 反切 and heading, the word (empty for a name that no word of a poem gives)
// and the source that names it.
struct WordReading
{
    char32_t character = 0;
    QString fanqie;
    QString heading;
    QList<char32_t> word;
    QString source;

    bool covers(const Reading &r) const { return r.fanqie == fanqie && r.heading == heading; }
    QString wordText() const { return QString::fromUcs4(word.constData(), word.size()); }
};
