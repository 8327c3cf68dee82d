#include "pinyin/PoemPinyin.h"

#include "pinyin/PinyinChooser.h"
#include "poem/ShownPoem.h"
#include "prosody/PoemProsody.h"
#include "text/PoemText.h"

QList<PinyinChoice> PoemPinyin::of(const ShownPoem &poem)
{
    return of(poem.text, PoemProsody::of(poem).check());
}

QList<PinyinChoice> PoemPinyin::of(const QString &text, const FormCheck &check,
                                   const PinyinTable &table)
{
    return PinyinChooser(table).choose(PoemText::hanClauses(text), wantedOf(check));
}

QList<Tone> PoemPinyin::wantedOf(const FormCheck &check)
{
    QList<Tone> wanted;
    for (const QList<Tone> &clause : check.wanted)
        wanted += clause;
    return wanted;
}
