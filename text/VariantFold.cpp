/*
 * Folds variant characters to one representative, using a table of character pairs parsed from
 * tab-separated UTF-8 rows. The constructor keeps the accepted pairs and enters them in an array
 * indexed by UTF-16 unit, or in a hash when either character lies above U+FFFF. The fold of a text
 * walks it by code point and hands each one to the single-character fold. The digest covers the
 * accepted pairs only, so a rejected row does not change it.
 */
#include "text/VariantFold.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

namespace {

// The one character of a cell, or 0 when it holds another number of characters.
char32_t single(const QByteArray &cell)
{
    // Counted in UCS-4, because a character above U+FFFF takes two UTF-16 units and would
    // otherwise look like two.
    const QList<uint> ucs4 = QString::fromUtf8(cell).toUcs4();
    return ucs4.size() == 1 ? char32_t(ucs4.first()) : 0;
}

} // namespace

const VariantFold &VariantFold::standard()
{
    // The language guards a local static's initialization, so threads that normalize at once wait
    // for one shared table.
    static const VariantFold table = [] {
        QFile file(QStringLiteral(":/lumo/text/variants.tsv"));
        file.open(QIODevice::ReadOnly);
        return VariantFold(file.readAll());
    }();
    return table;
}

VariantFold::VariantFold(const QByteArray &table)
{
    QSet<char32_t> seen;
    int number = 0;
    for (const QByteArray &line : table.split('\n')) {
        ++number;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> cells = line.split('\t');
        const char32_t from = single(cells.value(0));
        const char32_t to = cells.size() > 1 ? single(cells.at(1)) : 0;
        if (from == 0 || to == 0 || from == to) {
            message += QStringLiteral("line %1 is not a pair of characters\n").arg(number);
            continue;
        }
        // A character in two pairs would fold the two others together: beyond what either
        // row states.
        if (seen.contains(from) || seen.contains(to)) {
            message +=
                QStringLiteral("line %1 repeats a character of an earlier pair\n").arg(number);
            continue;
        }
        // Both sides are recorded: after a row a to b, a row b to c is refused. So no
        // representative is itself folded, and folding twice gives the same as folding once.
        seen << from << to;
        rows.append({from, to});
        if (from < 0x10000) {
            if (basic.empty())
                basic.assign(0x10000, 0);
            // 0 stands for no entry; a representative above U+FFFF does not fit 16 bits and is
            // kept in the hash instead.
            basic[from] = char16_t(to < 0x10000 ? to : 0);
        }
        if (from >= 0x10000 || to >= 0x10000)
            astral.insert(from, to);
    }
    message = message.trimmed();
}

char32_t VariantFold::fold(char32_t c) const
{
    if (c < 0x10000 && !basic.empty() && basic[c] != 0)
        return basic[c];
    if (astral.isEmpty())
        return c;
    return astral.value(c, c);
}

QString VariantFold::fold(const QString &text) const
{
    if (rows.isEmpty())
        return text;
    // Most texts hold no variant: they are returned as they are, unshared.
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate() ? !astral.isEmpty() : !basic.empty() && basic[c.unicode()] != 0) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return text;
    QString out = text.left(first);
    out.reserve(text.size());
    for (qsizetype i = first; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype length = 1;
        // A surrogate without its partner goes through as one unit and is copied unchanged.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        const char32_t folded = fold(c);
        if (folded == c)
            out += QStringView(text).mid(i, length);
        else
            out += QString::fromUcs4(&folded, 1);
        i += length;
    }
    return out;
}

QByteArray VariantFold::digest() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto &row : rows) {
        const char32_t pair[2] = {row.first, row.second};
        hash.addData(QString::fromUcs4(pair, 2).toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    // Twelve hex digits keep 48 of SHA-1's 160 bits.
    return hash.result().toHex().left(12);
}
