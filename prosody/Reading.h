#pragma once

#include <QString>

// A reading (读音) of a character in the 廣韻: the rhyme heading it stands under, its tone
// (平, 上, 去 or 入), the phonological position (端一東平) and the 反切, and where it comes
// from when the data does not list it under the character: another entry's gloss (忘
// 「又音亡」) or the hand table, with its source.
struct Reading
{
    enum class Origin { Entry, Gloss, Hand };

    QString heading;
    QChar tone;
    QString position;
    QString fanqie;
    Origin origin = Origin::Entry;
    QString source;

    bool isLevel() const { return tone == QChar(u'平'); }
    bool operator==(const Reading &o) const
    {
        return heading == o.heading && tone == o.tone && position == o.position
            && fanqie == o.fanqie;
    }
};
