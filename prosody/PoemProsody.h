#pragma once

#include "prosody/CharMark.h"
#include "prosody/FormCheck.h"
#include "prosody/ToneTable.h"

#include <QList>
#include <QString>

class RhymeBook;
struct ShownPoem;

// What a page shows of a poem's sound: the mark under every Han character of its text
// and the check of regulated verse. Rhymes are marked in a 诗 only; 词 and 曲 follow other
// rhyme books and get tone marks alone, and no check.
class PoemProsody
{
public:
    enum class Genre { Shi, CiQu };

    // The poem on show: its genre from its collection, its script from its text, its own
    // tonal pattern from its notes; the committed readings and rhyme groups.
    static PoemProsody of(const ShownPoem &poem);
    static PoemProsody of(const QString &text, const QString &strains, Genre genre,
                          const ToneTable &table, const RhymeBook &book);

    // 词 and 曲: the collections of 五代 (花间集, 南唐二主词), 元 and 清, and a 宋 poem
    // with a 词牌; the rest are 诗.
    static Genre genreOf(const ShownPoem &poem);
    // Simplified when the text holds more forms that only simplified script writes (关)
    // than forms that only traditional script writes (關).
    static ToneTable::Script scriptOf(const QString &text);

    // Every Han character of the text in order, with its tone, rhyme and departure.
    const QList<CharMark> &marks() const { return all; }
    const FormCheck &check() const { return form; }
    Genre genre() const { return kind; }

private:
    QList<CharMark> all;
    FormCheck form;
    Genre kind = Genre::Shi;
};
