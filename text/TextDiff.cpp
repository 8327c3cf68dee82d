#include "text/TextDiff.h"

#include <QChar>

#include <vector>

namespace {

// The letters of a text (what is compared) and where each stands in it.
struct Letters
{
    QString compared;
    QList<int> at;
};

Letters lettersOf(const QString &text)
{
    // The whole text at once; a conversion that changes its length is compared as it stands.
    // Without the variant fold: a variant character is a difference the reader is shown.
    QString normalized = SearchText::unfolded(text);
    if (normalized.size() != text.size())
        normalized = text;
    Letters l;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isPunct() || c.isSpace() || c.isSymbol())
            continue;
        l.compared += normalized.at(i);
        l.at << i;
    }
    return l;
}

} // namespace

QList<SearchText::Span> TextDiff::differences(const QString &text, const QString &other)
{
    const Letters a = lettersOf(text);
    const Letters b = lettersOf(other);
    const qsizetype n = a.compared.size(), m = b.compared.size();
    QList<SearchText::Span> spans;
    if (n == 0 || qint64(n) * qint64(m) > maxCells)
        return spans;
    // Lengths of the longest common subsequences of the suffixes.
    std::vector<int> table(size_t((n + 1) * (m + 1)), 0);
    const auto cell = [&](qsizetype i, qsizetype j) -> int & {
        return table[size_t(i * (m + 1) + j)];
    };
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            cell(i, j) = a.compared.at(i) == b.compared.at(j)
                ? cell(i + 1, j + 1) + 1
                : std::max(cell(i + 1, j), cell(i, j + 1));
    qsizetype i = 0, j = 0;
    QList<bool> kept(n, false);
    while (i < n && j < m) {
        if (a.compared.at(i) == b.compared.at(j)) {
            kept[i] = true;
            ++i;
            ++j;
        } else if (cell(i + 1, j) >= cell(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    // Neighbouring letters left out make one span.
    for (qsizetype k = 0; k < n; ++k) {
        if (kept.at(k))
            continue;
        const int start = a.at.at(k);
        if (k > 0 && !kept.at(k - 1) && !spans.isEmpty())
            spans.last().length = start + 1 - spans.last().start;
        else
            spans.append({start, 1});
    }
    return spans;
}
