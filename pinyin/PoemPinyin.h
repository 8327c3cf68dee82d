#pragma once

#include "pinyin/PinyinChoice.h"
#include "pinyin/PinyinTable.h"
#include "prosody/CharMark.h"
#include "prosody/FormCheck.h"

#include <QList>
#include <QString>

struct ShownPoem;

// The pinyin of a poem's text: one reading for each Han character of its clauses
// (PinyinChooser), the form deciding at the fixed slots of the pattern that the check of
// regulated verse chose (not for a 古绝 or 古体, which keep no pattern). A 叶音 is noted at a
// rhyme of its group, never chosen.
class PoemPinyin
{
public:
    // The poem on show, checked as its page checks it.
    static QList<PinyinChoice> of(const ShownPoem &poem);
    static QList<PinyinChoice> of(const QString &text, const FormCheck &check,
                                  const PinyinTable &table = PinyinTable::standard());
    // The same, with the tone marks of the text (PoemProsody's, in the same order): a rhyme
    // with a 叶音 in its group has it noted.
    static QList<PinyinChoice> of(const QString &text, const FormCheck &check,
                                  const QList<CharMark> &marks,
                                  const PinyinTable &table = PinyinTable::standard());
    // The same with the tones asked of each Han character given (a 词's firm slots:
    // TuneCheck::firmTones), in the order of PinyinChooser::choose.
    static QList<PinyinChoice> of(const QString &text, const QList<Tone> &wanted,
                                  const QList<CharMark> &marks,
                                  const PinyinTable &table = PinyinTable::standard());
    // The tones that the check's pattern asks of each Han character of the clauses, in
    // order: Tone::Both at a free slot; empty when the form decides nothing.
    static QList<Tone> wantedOf(const FormCheck &check);
    // The text with each line that has pinyin under a line of its syllables, separated by
    // spaces (a character without one as "?"): what 复制带拼音 copies.
    static QString withPinyin(const QString &text, const QList<PinyinChoice> &pinyin);
};
