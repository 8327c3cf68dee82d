/*
 * Fills three hashes keyed by code point from four tab-separated texts. eachRow skips blank and #
 * lines and hands the fields of the others to one lambda per table, which drops rows that are too
 * short or whose character field is not a single code point. The fields are views into the texts
 * passed in, so whatever is kept is copied with toString().
 */
#include "pinyin/PinyinTable.h"

#include <QFile>

namespace {

QString resource(const QString &name)
{
    QFile file(QStringLiteral(":/lumo/pinyin/") + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

template<typename Each>
void eachRow(const QString &tsv, Each each)
{
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        each(line.split(QLatin1Char('\t')));
    }
}

// Counts code points, not UTF-16 units, so a character beyond the Basic Multilingual Plane, stored
// as two units, still passes. An empty or longer field gives 0, which the callers treat as no
// character.
char32_t single(QStringView s)
{
    const QList<uint> c = s.toUcs4();
    return c.size() == 1 ? char32_t(c.first()) : 0;
}

Tone toneClass(QStringView s)
{
    return s == u"平" ? Tone::Level : s == u"仄" ? Tone::Oblique : Tone::Unknown;
}

} // namespace

const PinyinTable &PinyinTable::standard()
{
    // Built on the first call and kept until the program ends, so a PinyinChooser may hold a
    // reference to it.
    static const PinyinTable table(
        resource(QStringLiteral("readings.tsv")), resource(QStringLiteral("colloquial.tsv")),
        resource(QStringLiteral("words.tsv")), resource(QStringLiteral("rhyme-readings.tsv")));
    return table;
}

PinyinTable::PinyinTable(const QString &readings, const QString &colloquial,
                         const QString &wordRows, const QString &rhymeReadings)
{
    eachRow(rhymeReadings, [this](const QList<QStringView> &f) {
        const char32_t c = single(f.at(0));
        if (c && f.size() >= 3)
            rhymes[c] << RhymeReading{f.at(1).toString(), f.at(2).toString(),
                                      f.value(3).toString()};
    });
    table.reserve(42000);
    eachRow(readings, [this](const QList<QStringView> &f) {
        const char32_t c = single(f.at(0));
        if (!c || f.size() < 5)
            return;
        ModernReading r;
        r.syllable = f.at(1).toString();
        r.count = f.at(2).toInt();
        r.isDefault = f.at(3) == u"1";
        r.tone = toneClass(f.at(4));
        r.fanqie = f.value(5).toString();
        table[c] << r;
    });
    // Must run after the readings are loaded: a row only marks a stored reading whose syllable
    // matches exactly and never adds one.
    eachRow(colloquial, [this](const QList<QStringView> &f) {
        const char32_t c = single(f.at(0));
        auto found = table.find(c);
        if (!c || f.size() < 2 || found == table.end())
            return;
        for (ModernReading &r : *found)
            if (r.syllable == f.at(1))
                r.colloquial = true;
    });
    eachRow(wordRows, [this](const QList<QStringView> &f) {
        // value() rather than at(), because a row without a tab has no field 1; it then yields an
        // empty view, single() gives 0 and the row is dropped.
        const char32_t c = single(f.value(1));
        if (!c || f.size() < 4)
            return;
        Word w;
        for (const uint u : f.at(0).toUcs4())
            w.characters << char32_t(u);
        // An index in characters, since the word was split by code point: 0 for 朝 in 朝辞, 1 for 骑
        // in 一骑. The first occurrence counts, and -1 drops the row below.
        w.at = int(w.characters.indexOf(c));
        w.syllable = f.at(2).toString();
        w.tone = toneClass(f.at(3));
        w.why = f.value(4).toString();
        if (w.at >= 0)
            words[c] << w;
    });
}
