/*
 * Finds a character's readings, and the tone they add up to, from a tab-separated table. The
 * constructor fills two hashes, one of readings and one of links to other forms. lookUp starts
 * from the character's own rows, moves on to other forms only while it has no readings, and
 * reports the forms it borrowed from; toneOf then folds the readings into one tone. The
 * CharacterForms and WordReadings are pointed to, not owned, so they must outlive the table.
 */
#include "prosody/ToneTable.h"

#include "prosody/WordReadings.h"
#include "text/CharacterForms.h"

#include <QFile>

const ToneTable &ToneTable::standard()
{
    static const ToneTable table(
        [] {
            QFile file(QStringLiteral(":/lumo/prosody/readings.tsv"));
            file.open(QIODevice::ReadOnly);
            return QString::fromUtf8(file.readAll());
        }(),
        &CharacterForms::standard(),
        [] {
            QFile file(QStringLiteral(":/lumo/prosody/linked-forms.tsv"));
            file.open(QIODevice::ReadOnly);
            return QString::fromUtf8(file.readAll());
        }());
    return table;
}

const ToneTable &ToneTable::xinyun()
{
    static const ToneTable table = [] {
        QFile file(QStringLiteral(":/lumo/prosody/xinyun.tsv"));
        file.open(QIODevice::ReadOnly);
        ToneTable t(QString::fromUtf8(file.readAll()), &CharacterForms::standard());
        // Set while `t` can still be changed, since the static table is const; without it words()
        // would fall back to WordReadings::standard().
        t.wordRows = &WordReadings::xinyun();
        return t;
    }();
    return table;
}

const WordReadings &ToneTable::words() const
{
    return wordRows ? *wordRows : WordReadings::standard();
}

ToneTable::ToneTable(const QString &tsv, const CharacterForms *characterForms, const QString &links)
    : forms(characterForms)
{
    for (QStringView line : QStringView(links).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        const QList<uint> c = f.at(0).toUcs4();
        // value() gives an empty field where a row is short: without a form the row is skipped,
        // and without a fanqie the link takes all the form's readings.
        const QList<uint> form = f.value(1).toUcs4();
        if (c.size() == 1 && form.size() == 1)
            linked[char32_t(c.first())] << Link{char32_t(form.first()), f.value(2).toString()};
    }
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        // The tone must be a single UTF-16 unit, since at(0) below takes just one. The fields
        // after it are optional and read as empty.
        if (f.size() < 3 || f.at(2).size() != 1)
            continue;
        const QList<uint> c = f.at(0).toUcs4();
        if (c.size() != 1)
            continue;
        Reading r{f.at(1).toString(),    f.at(2).at(0),          f.value(3).toString(),
                  f.value(4).toString(), Reading::Origin::Entry, f.value(5).toString()};
        // A row without a source stays an Entry; a source that starts with 廣韻 makes it a Gloss,
        // and any other makes it Hand.
        if (!r.source.isEmpty())
            r.origin = r.source.startsWith(QStringLiteral("廣韻")) ? Reading::Origin::Gloss
                                                                   : Reading::Origin::Hand;
        QList<Reading> &list = table[char32_t(c.first())];
        if (!list.contains(r))
            list << r;
    }
}

void ToneTable::addLinked(char32_t c, Lookup &found) const
{
    for (const Link &link : linked.value(c)) {
        bool has = false;
        for (const Reading &r : table.value(link.form)) {
            if (!link.fanqie.isEmpty() && r.fanqie != link.fanqie)
                continue;
            has = true;
            if (!found.readings.contains(r))
                found.readings << r;
        }
        // A form is reported only if one of its readings passed the fanqie filter, even one
        // already found through another form.
        if (has && !found.forms.contains(link.form))
            found.forms << link.form;
    }
}

ToneTable::Lookup ToneTable::lookUp(char32_t c, Script script) const
{
    Lookup found;
    found.readings = table.value(c);
    const auto add = [&found](const QList<Reading> &readings) {
        for (const Reading &r : readings)
            if (!found.readings.contains(r))
                found.readings << r;
    };
    // A simplified character can stand for several traditional ones. Their readings are merged
    // with its own, so it may come out with both tones.
    const QList<char32_t> traditional =
        forms && script == Script::Simplified ? forms->traditionalOf(c) : QList<char32_t>();
    for (char32_t t : traditional)
        add(table.value(t));
    // found.forms is still empty here, by which ToneMarks tells these readings from those of a
    // linked form.
    if (!found.readings.isEmpty())
        return found;
    // The 廣韻 writes the character in another form: OpenCC's variants, then the links of
    // the character and of the traditional forms it stands for.
    if (forms)
        for (char32_t v : forms->variantsOf(c)) {
            const QList<Reading> of = table.value(v);
            add(of);
            if (!of.isEmpty() && !found.forms.contains(v))
                found.forms << v;
        }
    if (found.readings.isEmpty())
        addLinked(c, found);
    // The first traditional form whose links give readings ends the search; `c` itself has just
    // been tried.
    for (char32_t t : traditional)
        if (found.readings.isEmpty() && t != c)
            addLinked(t, found);
    return found;
}

Tone ToneTable::toneOf(const QList<Reading> &readings)
{
    bool level = false;
    bool oblique = false;
    for (const Reading &r : readings)
        (r.isLevel() ? level : oblique) = true;
    return level && oblique ? Tone::Both
        : level             ? Tone::Level
        : oblique           ? Tone::Oblique
                            : Tone::Unknown;
}

Tone ToneTable::tone(char32_t c, Script script) const
{
    return toneOf(readings(c, script));
}

int ToneTable::twoReadingCount() const
{
    // Counts by the table's own rows; readings that lookUp would add from other forms play no
    // part.
    int n = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        n += toneOf(it.value()) == Tone::Both;
    return n;
}
