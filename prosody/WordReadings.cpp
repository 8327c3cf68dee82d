/*
 * Loads tables that tie a character's reading to a word or to a clause's end, and uses them to
 * narrow the readings a character can have in a given clause. The constructor parses tab-separated
 * rows into a hash keyed by character, which the const methods then only read. A query enters at
 * choose(), which gathers the rows covering one of the caller's readings, tests each against the
 * clause through holdsAt() and hasWordAt(), and filters the readings by the outcome. Simplified
 * text is compared through the character forms at both the lookup and the word match.
 */
#include "prosody/WordReadings.h"

#include "text/CharacterForms.h"
#include "text/Clause.h"

#include <QFile>

#include <algorithm>

// The table is built on the first call, and later calls return the same object, so references to
// it can be kept.
const WordReadings &WordReadings::standard()
{
    static const WordReadings table(
        [] {
            QFile file(QStringLiteral(":/lumo/prosody/word-readings.tsv"));
            file.open(QIODevice::ReadOnly);
            return QString::fromUtf8(file.readAll());
        }(),
        &CharacterForms::standard());
    return table;
}

const WordReadings &WordReadings::xinyun()
{
    static const WordReadings table(
        [] {
            QFile file(QStringLiteral(":/lumo/prosody/xinyun-words.tsv"));
            file.open(QIODevice::ReadOnly);
            return QString::fromUtf8(file.readAll());
        }(),
        &CharacterForms::standard());
    return table;
}

// Lines with under seven fields, or whose first field is not exactly one code point, are skipped
// silently. Rows of one character keep their file order, which choose() relies on when several
// match. The tone column (index 3) is not stored.
WordReadings::WordReadings(const QString &tsv, const CharacterForms *characterForms)
    : forms(characterForms)
{
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        if (f.size() < 7)
            continue;
        const QList<uint> c = f.at(0).toUcs4();
        if (c.size() != 1)
            continue;
        WordReading row;
        row.character = char32_t(c.first());
        row.fanqie = f.at(1).toString();
        row.heading = f.at(2).toString();
        for (const uint w : f.at(4).toUcs4())
            row.word << char32_t(w);
        row.clauseEnd = f.at(5) == QStringLiteral("句末");
        row.source = f.at(6).toString();
        // value() gives an empty view when the eighth column is absent, so a seven-field row is
        // kept to its word.
        row.elsewhere = f.value(7) == QLatin1String("1");
        rows[row.character] << row;
    }
}

int WordReadings::size() const
{
    int n = 0;
    for (const QList<WordReading> &r : rows)
        n += int(r.size());
    return n;
}

// The arguments are not interchangeable: only the text's character is expanded to its traditional
// forms.
bool WordReadings::same(char32_t inText, char32_t inWord, ToneTable::Script script) const
{
    return inText == inWord
        || (script == ToneTable::Script::Simplified && forms
            && forms->traditionalOf(inText).contains(inWord));
}

bool WordReadings::hasWordAt(const Clause &clause, int index, const WordReading &row,
                             ToneTable::Script script) const
{
    const int length = int(row.word.size());
    for (int p = 0; p < length; ++p) {
        if (row.word.at(p) != row.character)
            continue;
        // Each place the character has in the word is tried, since it may occur twice. With index
        // 3 and p 1 in a two-character word, start is 2 and the word spans 2 to 3; a clause-end
        // row then needs a clause of exactly 4.
        const int start = index - p;
        if (start < 0 || start + length > clause.size())
            continue;
        if (row.clauseEnd && start + length != clause.size())
            continue;
        bool all = true;
        for (int q = 0; q < length && all; ++q)
            all = same(clause.characters.at(start + q), row.word.at(q), script);
        if (all)
            return true;
    }
    return false;
}

bool WordReadings::holdsAt(const Clause &clause, int index, const WordReading &row,
                           ToneTable::Script script) const
{
    if (!row.word.isEmpty())
        return hasWordAt(clause, index, row, script);
    return row.clauseEnd && index == clause.size() - 1;
}

// The index must lie within the clause. Whenever no row applies, the readings come back unchanged
// and the word stays empty.
WordReadings::Choice WordReadings::choose(const Clause &clause, int index,
                                          const QList<Reading> &readings,
                                          ToneTable::Script script) const
{
    Choice choice;
    choice.kept = readings;
    if (rows.isEmpty())
        return choice;
    const char32_t c = clause.characters.at(index);
    const auto collect = [&](char32_t key) {
        const auto found = rows.constFind(key);
        if (found == rows.constEnd())
            return;
        for (const WordReading &row : *found)
            for (const Reading &r : readings)
                if (row.covers(r)) {
                    choice.rows << row;
                    // One covered reading is enough; going on could add the same row twice.
                    break;
                }
    };
    // The character's own rows must come first, because the first match supplies the word
    // reported.
    collect(c);
    if (script == ToneTable::Script::Simplified && forms)
        for (const char32_t t : forms->traditionalOf(c))
            if (t != c)
                collect(t);
    if (choice.rows.isEmpty())
        return choice;

    QList<WordReading> matched;
    QList<WordReading> concerned;
    for (const WordReading &row : std::as_const(choice.rows)) {
        const bool holds = holdsAt(clause, index, row, script);
        if (holds) {
            matched << row;
            // The character's own row names the word as the text writes it (长安, not 長安).
            if (choice.word.isEmpty())
                choice.word = row.word.isEmpty() ? QString::fromUcs4(&c, 1) : row.wordText();
        }
        // A reading that stands elsewhere too says nothing outside its words.
        if (holds || !row.elsewhere)
            concerned << row;
    }
    choice.rows = concerned;
    if (choice.rows.isEmpty())
        return choice;
    const auto coveredBy = [](const QList<WordReading> &list, const Reading &r) {
        return std::any_of(list.cbegin(), list.cend(),
                           [&r](const WordReading &row) { return row.covers(r); });
    };
    // In a word (at a place) only its own readings stand; elsewhere the readings kept to
    // words and places go.
    QList<Reading> kept;
    // With readings A and B and a row keeping B to a word, the word leaves only B and its absence
    // leaves only A. If several rows match, the readings of all of them stay.
    for (const Reading &r : readings)
        if (matched.isEmpty() ? !coveredBy(choice.rows, r) : coveredBy(matched, r))
            kept << r;
    // A character whose every reading is kept to words it is not in keeps them all.
    if (!kept.isEmpty())
        choice.kept = kept;
    return choice;
}
