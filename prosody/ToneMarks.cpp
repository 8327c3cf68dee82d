/*
 * Gives each character of a poem its mark by trying sources in order: the table's readings,
 * narrowed by the word rules, and only then the poem's own pattern. The `of` for clauses calls the
 * one-character `of` for each character, and a mark that comes back with source None is what lets
 * the pattern in. The rows and marks match the clauses and characters index for index.
 */
#include "prosody/ToneMarks.h"

#include "prosody/Strains.h"
#include "prosody/WordReadings.h"

#include <utility>

bool ToneMarks::linesUp(const QList<Clause> &clauses, const QList<QList<Tone>> &pattern)
{
    if (clauses.size() != pattern.size())
        return false;
    for (int i = 0; i < clauses.size(); ++i)
        if (clauses.at(i).size() != pattern.at(i).size())
            return false;
    return true;
}

CharMark ToneMarks::of(const Clause &clause, int index, const ToneTable &table,
                       ToneTable::Script script, const WordReadings &words)
{
    CharMark m;
    m.offset = clause.offsets.at(index);
    m.character = clause.characters.at(index);
    ToneTable::Lookup found = table.lookUp(m.character, script);
    if (found.readings.isEmpty())
        return m;
    m.readings = std::move(found.readings);
    m.forms = std::move(found.forms);
    const Tone all = ToneTable::toneOf(m.readings);
    m.tone = all;
    m.source = m.forms.isEmpty() ? CharMark::Source::Readings : CharMark::Source::LinkedForm;
    // A simplified character is put to the word rules even when it is not restricted. If choose
    // returns no rows, the tone of all the readings stands.
    if (words.restricts(m.character) || script == ToneTable::Script::Simplified) {
        WordReadings::Choice choice = words.choose(clause, index, m.readings, script);
        if (!choice.rows.isEmpty()) {
            m.wordRows = std::move(choice.rows);
            m.word = choice.word;
            // m.readings still holds every reading; only the tone narrows. Readings of both tones
            // give Both, and if the kept ones are all level the mark becomes Level with source
            // WordRule. When the tone does not change, the earlier source stays.
            m.tone = ToneTable::toneOf(choice.kept);
            if (m.tone != all)
                m.source = CharMark::Source::WordRule;
        }
    }
    return m;
}

QList<QList<CharMark>> ToneMarks::of(const QList<Clause> &clauses, const QString &strains,
                                     const ToneTable &table, ToneTable::Script script)
{
    return of(clauses, strains, table, script, table.words());
}

QList<QList<CharMark>> ToneMarks::of(const QList<Clause> &clauses, const QString &strains,
                                     const ToneTable &table, ToneTable::Script script,
                                     const WordReadings &words)
{
    const QList<QList<Tone>> pattern = Strains::clauses(strains);
    // Settled for the whole poem: one clause of another length drops the pattern everywhere. This
    // also keeps the pattern lookup by `i` and `j` below in range.
    const bool linedUp = !pattern.isEmpty() && linesUp(clauses, pattern);
    QList<QList<CharMark>> marks;
    marks.reserve(clauses.size());
    for (int i = 0; i < clauses.size(); ++i) {
        const Clause &c = clauses.at(i);
        QList<CharMark> row;
        row.reserve(c.size());
        for (int j = 0; j < c.size(); ++j) {
            CharMark m = of(c, j, table, script, words);
            // The poem's own pattern fills in where no reading is known.
            if (m.source == CharMark::Source::None && linedUp) {
                m.tone = pattern.at(i).at(j);
                if (m.tone != Tone::Unknown)
                    m.source = CharMark::Source::Strains;
            }
            row << std::move(m);
        }
        marks << std::move(row);
    }
    return marks;
}
