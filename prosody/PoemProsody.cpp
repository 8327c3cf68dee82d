#include "prosody/PoemProsody.h"

#include "poem/ShownPoem.h"
#include "prosody/RhymeBook.h"
#include "prosody/Strains.h"
#include "prosody/ToneMarks.h"
#include "prosody/VerseChecker.h"
#include "text/CharacterForms.h"
#include "text/PoemText.h"

namespace {

// The groups a rhyme of free verse may fall in: of its level readings, or of all when it
// has none (a 古体 may rhyme in an oblique tone).
QStringList rhymeGroups(char32_t c, const ToneTable &table, const RhymeBook &book,
                        ToneTable::Script script)
{
    const QList<Reading> readings = table.readings(c, script);
    const QStringList level = book.groupsOf(readings, true);
    return level.isEmpty() ? book.groupsOf(readings, false) : level;
}

bool share(const QStringList &a, const QStringList &b)
{
    for (const QString &g : a)
        if (b.contains(g))
            return true;
    return false;
}

// Outside regulated verse, the end of a couplet rhymes when it shares a group with the end
// of the couplet before or after it; the first clause when it shares one with the second.
void markFreeRhymes(QList<QList<CharMark>> &clauses, const ToneTable &table, const RhymeBook &book,
                    ToneTable::Script script)
{
    QList<QStringList> groups;
    for (const QList<CharMark> &c : clauses)
        groups << rhymeGroups(c.last().character, table, book, script);
    const int count = int(clauses.size());
    for (int i = 1; i < count; i += 2) {
        const bool before = i >= 3 && share(groups.at(i), groups.at(i - 2));
        const bool after = i + 2 < count && share(groups.at(i), groups.at(i + 2));
        if (before || after) {
            clauses[i].last().rhyme = true;
            clauses[i].last().groups = groups.at(i);
        }
    }
    if (count >= 2 && clauses.at(1).last().rhyme && share(groups.first(), groups.at(1))) {
        clauses.first().last().rhyme = true;
        clauses.first().last().groups = groups.first();
    }
}

} // namespace

PoemProsody::Genre PoemProsody::genreOf(const ShownPoem &poem)
{
    const QString d = poem.key.dynastyNo;
    if (d == QLatin1String("D") || d == QLatin1String("F") || d == QLatin1String("G"))
        return Genre::CiQu;
    if (d == QLatin1String("E")
        && (poem.notes.startsWith(QStringLiteral("词牌："))
            || poem.notes.contains(QStringLiteral("\n词牌："))))
        return Genre::CiQu;
    return Genre::Shi;
}

ToneTable::Script PoemProsody::scriptOf(const QString &text)
{
    // Traditional texts of the collection write a few forms that OpenCC counts as
    // simplified (群, 峰): the script with more forms of its own wins.
    const CharacterForms &forms = CharacterForms::standard();
    int simplified = 0;
    int traditional = 0;
    for (const uint c : text.toUcs4()) {
        simplified += forms.isSimplifiedOnly(c);
        traditional += forms.isTraditionalOnly(c);
    }
    return simplified > traditional ? ToneTable::Script::Simplified
                                    : ToneTable::Script::Traditional;
}

PoemProsody PoemProsody::of(const ShownPoem &poem)
{
    return of(poem.text, Strains::fromNotes(poem.notes), genreOf(poem), ToneTable::standard(),
              RhymeBook::standard());
}

PoemProsody PoemProsody::of(const QString &text, const QString &strains, Genre genre,
                            const ToneTable &table, const RhymeBook &book)
{
    PoemProsody p;
    p.kind = genre;
    const ToneTable::Script script = scriptOf(text);
    const QList<Clause> clauses = PoemText::hanClauses(text);
    QList<QList<CharMark>> marks = ToneMarks::of(clauses, strains, table, script);
    if (genre == Genre::Shi && !marks.isEmpty()) {
        p.form = VerseChecker(table, book, script).check(marks);
        if (!p.form.applies)
            markFreeRhymes(marks, table, book, script);
    }
    for (const QList<CharMark> &c : marks)
        p.all += c;
    return p;
}
