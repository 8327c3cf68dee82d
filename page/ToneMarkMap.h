#pragma once

#include "pinyin/PinyinChoice.h"
#include "prosody/CharMark.h"

#include <QList>
#include <QString>

// The marks of a stored text moved onto the same text as shown (in another script, or as
// a pane renders markup). A conversion keeps the Han characters and their order, not
// always the UTF-16 places: a character of a supplementary plane may become one of the
// basic one, a phrase may change. So the n-th Han character of the stored text takes the
// n-th Han character's place in the shown one, over the whole text when both hold as
// many; else line by line, and a line whose counts differ gets no marks rather than
// marks on the wrong characters.
class ToneMarkMap
{
public:
    static QList<CharMark> onShown(const QList<CharMark> &marks, const QString &stored,
                                   const QString &shown);
    // The pinyin of a stored text on the text as shown, the same way.
    static QList<PinyinChoice> onShown(const QList<PinyinChoice> &pinyin, const QString &stored,
                                       const QString &shown);
};
