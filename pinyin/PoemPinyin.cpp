/*
 * Pairs the characters of a text with readings and can set those readings over its lines. The
 * overloads with marks end in the one that takes a flat list of tones, which runs the chooser and
 * then notes the 叶音. Tones, marks and choices are matched by position, so they must all come from
 * the same text.
 */
#include "pinyin/PoemPinyin.h"

#include "pinyin/PinyinChooser.h"
#include "poem/ShownPoem.h"
#include "prosody/PoemProsody.h"
#include "text/PoemText.h"

QList<PinyinChoice> PoemPinyin::of(const ShownPoem &poem)
{
    const PoemProsody prosody = PoemProsody::of(poem);
    return of(poem.text, prosody.check(), prosody.marks());
}

QList<PinyinChoice> PoemPinyin::of(const QString &text, const FormCheck &check,
                                   const QList<CharMark> &marks, const PinyinTable &table)
{
    return of(text, wantedOf(check), marks, table);
}

QList<PinyinChoice> PoemPinyin::of(const QString &text, const QList<Tone> &wanted,
                                   const QList<CharMark> &marks, const PinyinTable &table)
{
    QList<PinyinChoice> chosen = PinyinChooser(table).choose(PoemText::hanClauses(text), wanted);
    // The marks are of the same clauses' characters, in the same order.
    for (int i = 0; i < chosen.size() && i < marks.size(); ++i) {
        const CharMark &m = marks.at(i);
        // The offsets must agree as well as the positions: should the two lists drift apart, a
        // note is left out rather than set on the wrong character.
        if (!m.rhyme || m.offset != chosen.at(i).offset)
            continue;
        for (const PinyinTable::RhymeReading &r : table.rhymeReadingsOf(m.character))
            if (m.groups.contains(r.group)) {
                // Only the note is set and the chosen syllable stays. Where several rows match the
                // rhyme's groups, the last one stands.
                chosen[i].rhymeReading = r.syllable;
                chosen[i].rhymeGroup = r.group;
            }
    }
    return chosen;
}

// Without marks no rhyme is known here, so no 叶音 is noted.
QList<PinyinChoice> PoemPinyin::of(const QString &text, const FormCheck &check,
                                   const PinyinTable &table)
{
    return PinyinChooser(table).choose(PoemText::hanClauses(text), wantedOf(check));
}

QString PoemPinyin::withPinyin(const QString &text, const QList<PinyinChoice> &pinyin)
{
    QStringList out;
    int start = 0;
    int next = 0; // the first choice not yet placed; the choices are in text order
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Offsets count UTF-16 units of the whole text, and end is the place of the line break.
        // For two lines of five characters the ranges are 0 to 5 and 6 to 11, end excluded.
        const int end = start + int(line.size());
        QStringList syllables;
        // next carries on from line to line, so the choices are walked once; this relies on their
        // rising offsets.
        for (; next < pinyin.size() && pinyin.at(next).offset < end; ++next)
            if (pinyin.at(next).offset >= start)
                syllables << (pinyin.at(next).syllable.isEmpty() ? QStringLiteral("?")
                                                                 : pinyin.at(next).syllable);
        if (!syllables.isEmpty())
            out << syllables.join(QLatin1Char(' '));
        out << line;
        // One more than end, for the line break that split() took away.
        start = end + 1;
    }
    return out.join(QLatin1Char('\n'));
}

QList<Tone> PoemPinyin::wantedOf(const FormCheck &check)
{
    QList<Tone> wanted;
    // Clause boundaries vanish here: entry n belongs to the n-th Han character of the whole text,
    // so each inner list needs one tone per character or the later ones shift.
    for (const QList<Tone> &clause : check.wanted)
        wanted += clause;
    return wanted;
}
