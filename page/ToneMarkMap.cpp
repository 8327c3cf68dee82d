/*
 * Carries per-character marks from one form of a text to another by pairing Han characters by rank
 * instead of by string offset. Both overloads go through one template, which lists the Han places
 * of each text, builds a table from stored rank to shown rank, and then copies each mark with a
 * new offset and character. A mark without a partner is dropped, so the result may be shorter than
 * the input but keeps its order.
 */
#include "page/ToneMarkMap.h"

#include "text/PoemText.h"

#include <QHash>

namespace {

struct HanPlace
{
    int offset;
    char32_t character;
    int line;
};

QList<HanPlace> hanPlaces(const QString &text)
{
    QList<HanPlace> places;
    int line = 0;
    for (int i = 0; i < text.size();) {
        const QChar c = text[i];
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
        if (code == '\n')
            ++line;
        else if (PoemText::isHan(code))
            places.append({i, code, line});
        i += pair ? 2 : 1;
    }
    return places;
}

QHash<int, int> countsByLine(const QList<HanPlace> &places)
{
    QHash<int, int> counts;
    for (const HanPlace &p : places)
        ++counts[p.line];
    return counts;
}

template<typename Mark>
QList<Mark> moved(const QList<Mark> &marks, const QString &stored, const QString &shown)
{
    // Equal texts give the list back untouched, even marks whose offset is not a Han character;
    // the path below would drop those.
    if (stored == shown)
        return marks;
    const QList<HanPlace> from = hanPlaces(stored);
    const QList<HanPlace> to = hanPlaces(shown);
    // The stored places in order: a mark's offset is one of them.
    QHash<int, int> orderOf;
    for (int n = 0; n < from.size(); ++n)
        orderOf.insert(from[n].offset, n);

    // Where each stored Han character goes in the shown text, or -1.
    QList<int> target(from.size(), -1);
    if (from.size() == to.size()) {
        for (int n = 0; n < from.size(); ++n)
            target[n] = n;
    } else {
        const QHash<int, int> fromLines = countsByLine(from);
        const QHash<int, int> toLines = countsByLine(to);
        QHash<int, int> firstOnLine;
        // Going backwards lets the lowest index on each line be written last, so it is the one
        // that stays.
        for (int n = int(to.size()) - 1; n >= 0; --n)
            firstOnLine[to[n].line] = n;
        QHash<int, int> seen;
        for (int n = 0; n < from.size(); ++n) {
            const int line = from[n].line;
            const int k = seen[line]++;
            // The default of -1 equals no count, so a line without Han characters in the shown
            // text leaves its targets at -1. With stored counts 5 and 5 against shown 5 and 4,
            // ranks 0 to 4 map to themselves and 5 to 9 stay unplaced.
            if (fromLines.value(line) == toLines.value(line, -1))
                target[n] = firstOnLine.value(line) + k;
        }
    }

    QList<Mark> moved;
    moved.reserve(marks.size());
    for (const Mark &mark : marks) {
        const auto n = orderOf.constFind(mark.offset);
        if (n == orderOf.constEnd() || target[*n] < 0)
            continue;
        Mark m = mark;
        m.offset = to[target[*n]].offset;
        m.character = to[target[*n]].character;
        moved << m;
    }
    return moved;
}

} // namespace

QList<CharMark> ToneMarkMap::onShown(const QList<CharMark> &marks, const QString &stored,
                                     const QString &shown)
{
    return moved(marks, stored, shown);
}

QList<PinyinChoice> ToneMarkMap::onShown(const QList<PinyinChoice> &pinyin, const QString &stored,
                                         const QString &shown)
{
    return moved(pinyin, stored, shown);
}
