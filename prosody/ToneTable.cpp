#include "prosody/ToneTable.h"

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
        &CharacterForms::standard());
    return table;
}

ToneTable::ToneTable(const QString &tsv, const CharacterForms *characterForms)
    : forms(characterForms)
{
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        if (f.size() < 3 || f.at(2).size() != 1)
            continue;
        const QList<uint> c = f.at(0).toUcs4();
        if (c.size() != 1)
            continue;
        Reading r{f.at(1).toString(), f.at(2).at(0), f.value(3).toString(), f.value(4).toString()};
        QList<Reading> &list = table[char32_t(c.first())];
        if (!list.contains(r))
            list << r;
    }
}

QList<Reading> ToneTable::readings(char32_t c, Script script) const
{
    QList<Reading> all = table.value(c);
    const auto add = [&](char32_t other) {
        for (const Reading &r : table.value(other))
            if (!all.contains(r))
                all << r;
    };
    if (!forms)
        return all;
    if (script == Script::Simplified)
        for (char32_t t : forms->traditionalOf(c))
            add(t);
    if (all.isEmpty())
        for (char32_t v : forms->variantsOf(c))
            add(v);
    return all;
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
    int n = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        n += toneOf(it.value()) == Tone::Both;
    return n;
}
