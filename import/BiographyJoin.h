#pragma once

#include <QString>
#include <QStringList>

// One poet's biographies as the biography pane shows them. The package may give a name
// several (a corpus's authors file twice, the 诗 and the 词 of one poet), one text may
// carry the same account two or three times over in other punctuation (全唐诗's 杜甫),
// and 宋词's descriptions join two sources with "--", either of them often empty. Each
// piece is taken once, the longest first; a sentence whose Han characters the pieces
// before it hold already is dropped, so that a piece left with nothing new is gone; the
// pieces left are joined by line feeds.
class BiographyJoin
{
public:
    static QString joined(const QStringList &texts);
    // The sentences of a text, in order, each with the white space before it and the
    // closing marks after its end (。！？ or a line break): joined, they are the text.
    static QStringList sentences(const QString &text);
    // A sentence of fewer Han characters is dropped only when one the same was kept: a
    // short one ("卒。") stands inside many a longer one by chance.
    static constexpr int shortSentence = 6;
};
