#pragma once

#include "pinyin/PinyinChoice.h"
#include "prosody/CharMark.h"
#include "text/SearchText.h"

#include <QList>
#include <QString>

// What a page shows of a poem, across or down: the title, the line of dynasty and poet and
// the text (already in the display script), with the searched words and the tone marks
// placed on that text, and the pinyin.
struct PageContent
{
    QString title;
    QString byLine;
    QString text;
    QList<SearchText::Span> marks;
    QList<CharMark> tones;
    QList<PinyinChoice> pinyin;
    // The line being read aloud; none while its length is 0.
    SearchText::Span spoken;

    // Takes a poem; false when it is the one held, which then keeps its marks. A new poem
    // has none until they are set for it. `basis` names the text shown when it is not the
    // collection's own ("据《…》", BaseText), after the poet.
    bool setPoem(const QString &title, const QString &dynasty, const QString &poet,
                 const QString &text, const QString &basis = QString());
    // The poet's line with the basis after it.
    static QString byLineOf(const QString &dynasty, const QString &poet, const QString &basis);
};
