#include "concordance/KwicContext.h"

#include "concordance/KwicRow.h"
#include "text/SearchText.h"

#include <algorithm>

namespace {

// The start of the text that holds up to n code points before `end`, not before the line.
int backFrom(const QString &text, int end, int n)
{
    int at = end;
    for (int taken = 0; taken < n && at > 0; ++taken) {
        if (text.at(at - 1) == QLatin1Char('\n'))
            break;
        --at;
        if (at > 0 && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
            --at;
    }
    return at;
}

// The end of the text that holds up to n code points from `start`, not past the line.
int onFrom(const QString &text, int start, int n)
{
    int at = start;
    for (int taken = 0; taken < n && at < text.size(); ++taken) {
        if (text.at(at) == QLatin1Char('\n'))
            break;
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    }
    return at;
}

} // namespace

KwicContext::Parts KwicContext::around(const QString &text, int start, int length)
{
    const int end = start + length;
    const int from = backFrom(text, start, KwicRow::contextLength);
    const int to = onFrom(text, end, KwicRow::contextLength);
    return {text.mid(from, start - from), text.mid(start, length), text.mid(end, to - end)};
}

QString KwicContext::afterKey(const QString &normalized, int start, int length)
{
    const int end = start + length;
    return normalized.mid(end, onFrom(normalized, end, KwicRow::contextLength) - end);
}

QString KwicContext::beforeKey(const QString &normalized, int start)
{
    const int from = backFrom(normalized, start, KwicRow::contextLength);
    // By code point, the nearest first: a pair of units stays in its order.
    QList<uint> points = normalized.mid(from, start - from).toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

KwicContext::Parts KwicContext::ofOrdinal(const QString &stored, const QString &word, int ordinal)
{
    const QList<SearchText::Span> found = SearchText::findOccurrence(stored, word, ordinal);
    if (found.isEmpty())
        return {};
    return around(stored, found.first().start, found.first().length);
}
