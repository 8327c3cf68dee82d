/*
 * Turns pairs seen in texts into a fold table and a list of the pairs refused. `unihanPairs` and
 * `exclusions` first parse their files into maps keyed by VariantPair; both need the same `t2s`
 * that the seen texts went through, or the keys would not meet. The constructor then makes every
 * decision, by exclusion, by evidence and by strength, and fills `admitted` and `others`. The two
 * writers only print those lists, in the order the constructor left them.
 */
#include "variants/VariantTable.h"

#include <QSet>

#include <algorithm>

namespace {

QString character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// U+9015 → 逕; 0 when the text is not a code point.
char32_t codePoint(const QByteArray &text)
{
    if (!text.startsWith("U+"))
        return 0;
    bool ok = false;
    // "U+9015" is read as hexadecimal 9015; with nothing after the prefix the conversion fails and
    // gives 0 too.
    const uint value = text.mid(2).toUInt(&ok, 16);
    return ok ? char32_t(value) : 0;
}

// The one character `c` becomes through t2s, or 0 when it becomes more or fewer.
char32_t through(char32_t c, const std::function<QString(const QString &)> &t2s)
{
    const QList<uint> converted = t2s(character(c)).toUcs4();
    return converted.size() == 1 ? char32_t(converted.first()) : 0;
}

// Each entry must be a single line: after a line break inside one, the rest would stand without
// its "#" and read as a row.
QString comment(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += QStringLiteral("# ") + line + QLatin1Char('\n');
    return out;
}

} // namespace

QHash<VariantPair, QStringList>
VariantTable::unihanPairs(const QByteArray &variantsFile,
                          const std::function<QString(const QString &)> &t2s,
                          const QStringList &fields)
{
    QHash<VariantPair, QStringList> result;
    for (const QByteArray &line : variantsFile.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> cells = line.trimmed().split('\t');
        if (cells.size() < 3 || !fields.contains(QString::fromLatin1(cells.at(1))))
            continue;
        const QString field = QString::fromLatin1(cells.at(1));
        const char32_t from = through(codePoint(cells.at(0)), t2s);
        // Each value is a code point, with its sources after "<".
        for (const QByteArray &value : cells.at(2).split(' ')) {
            const qsizetype end = value.indexOf('<');
            const char32_t to = through(codePoint(end < 0 ? value : value.left(end)), t2s);
            // Tested before `result[...]`, which would otherwise create an entry for a pair that
            // is none.
            if (from == 0 || to == 0 || from == to)
                continue;
            QStringList &stated = result[VariantPair(from, to)];
            // A field may state a pair from both sides, and VariantPair orders both alike, so the
            // same field can arrive twice for one key.
            if (!stated.contains(field))
                stated << field;
        }
    }
    return result;
}

QHash<VariantPair, QString>
VariantTable::exclusions(const QByteArray &file, const std::function<QString(const QString &)> &t2s,
                         QString *error)
{
    QHash<VariantPair, QString> result;
    int number = 0;
    for (const QByteArray &line : file.split('\n')) {
        // Comments and blank lines count too, so the number in an error is the line's number in
        // the file.
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> cells = line.split('\t');
        // `value` gives an empty cell where a line is too short, so such a line fails the check
        // below instead of reading out of range.
        const QList<uint> a = QString::fromUtf8(cells.value(0)).toUcs4();
        const QList<uint> b = QString::fromUtf8(cells.value(1)).toUcs4();
        const QString reason = QString::fromUtf8(cells.value(2)).trimmed();
        if (a.size() != 1 || b.size() != 1 || reason.isEmpty()) {
            // A bad line is reported and passed over, so one run collects the errors of the whole
            // file.
            if (error)
                *error += QStringLiteral("line %1: two characters and a reason\n").arg(number);
            continue;
        }
        // Both as the texts are compared; a pair that t2s makes one is folded by t2s
        // itself (后 and 後), and kept for its reason: no row may bring it back.
        const char32_t x = through(a.first(), t2s), y = through(b.first(), t2s);
        result.insert(VariantPair(x ? x : a.first(), y ? y : b.first()), reason);
        result.insert(VariantPair(a.first(), b.first()), reason);
    }
    return result;
}

VariantTable::VariantTable(const QHash<VariantPair, QStringList> &seen,
                           const QHash<VariantPair, QStringList> &unihan,
                           const QHash<VariantPair, QString> &excluded,
                           const std::function<qint64(char32_t)> &frequency)
{
    QList<Row> candidates;
    for (auto i = seen.cbegin(); i != seen.cend(); ++i) {
        const QStringList stated = unihan.value(i.key());
        // Comes before the test of evidence, so an excluded pair is listed with its reason even
        // when one poem shows it and Unihan does not state it.
        if (excluded.contains(i.key())) {
            others.append({i.key(), int(i.value().size()),
                           QStringLiteral("excluded: ") + excluded.value(i.key())});
            continue;
        }
        // Such a pair is dropped without a row in `others`. The loop runs over `seen`, so a pair
        // that Unihan states but no text shows is never a candidate.
        if (i.value().size() < minPoems && stated.isEmpty())
            continue;
        const char32_t a = i.key().first, b = i.key().second;
        const qint64 fa = frequency(a), fb = frequency(b);
        // With frequencies 120 and 45 `a` represents the pair, with 45 and 120 `b`; at 80 and 80
        // the smaller code point does.
        candidates.append({i.key(), fa > fb || (fa == fb && a < b) ? a : b, i.value(), stated});
    }
    // QHash iterates in no fixed order. Ending on the pair itself leaves no ties, so the same
    // evidence always gives the same table.
    std::sort(candidates.begin(), candidates.end(), [](const Row &x, const Row &y) {
        if (x.poems.size() != y.poems.size())
            return x.poems.size() > y.poems.size();
        if (x.unihan.isEmpty() != y.unihan.isEmpty())
            return !x.unihan.isEmpty();
        return x.pair < y.pair;
    });
    QHash<char32_t, VariantPair> taken;
    // Relies on the order above: the first row to claim a character keeps it. Given A/B in 5
    // poems, B/C in 3 and C/D in 2, A/B is admitted and B/C left out for B; C was never taken, so
    // C/D is admitted.
    for (const Row &row : std::as_const(candidates)) {
        const char32_t shared = taken.contains(row.pair.first) ? row.pair.first
            : taken.contains(row.pair.second)                  ? row.pair.second
                                                               : 0;
        if (shared != 0) {
            others.append({row.pair, int(row.poems.size()),
                           QStringLiteral("shares %1 with %2, which is stronger")
                               .arg(character(shared), taken.value(shared).text())});
            continue;
        }
        taken.insert(row.pair.first, row.pair);
        taken.insert(row.pair.second, row.pair);
        admitted << row;
    }
    std::sort(others.begin(), others.end(), [](const LeftOut &x, const LeftOut &y) {
        return x.poems > y.poems || (x.poems == y.poems && x.pair < y.pair);
    });
}

QByteArray VariantTable::table(const QStringList &header) const
{
    QString out = comment(header);
    for (const Row &row : admitted) {
        const char32_t other =
            row.representative == row.pair.first ? row.pair.second : row.pair.first;
        // The character to replace comes first and its representative second, whichever is the
        // smaller. "-" keeps the Unihan column from being empty.
        out += QStringList{character(other), character(row.representative),
                           QString::number(row.poems.size()),
                           row.unihan.isEmpty() ? QStringLiteral("-")
                                                : row.unihan.join(QLatin1Char(',')),
                           row.poems.join(QStringLiteral("；"))}
                   .join(QLatin1Char('\t'))
            + QLatin1Char('\n');
    }
    return out.toUtf8();
}

QByteArray VariantTable::leftOutTable(const QStringList &header) const
{
    // A reason from the exclusion list was itself one tab-separated cell, so it cannot break these
    // columns.
    QString out = comment(header);
    for (const LeftOut &row : others)
        out += QStringList{character(row.pair.first), character(row.pair.second),
                           QString::number(row.poems), row.reason}
                   .join(QLatin1Char('\t'))
            + QLatin1Char('\n');
    return out.toUtf8();
}
