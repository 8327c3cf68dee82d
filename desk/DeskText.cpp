#include "desk/DeskText.h"

#include "prosody/PoemProsody.h"
#include "text/PoemText.h"
#include "tunes/TuneRuns.h"

#include <QChar>

namespace {

bool endsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85);
}

// Where a text longer than the limit is cut: after the last line break or clause end
// within it, else at the limit (never between the halves of a pair).
int cutAt(const QString &text, int limit)
{
    for (int i = limit - 1; i > 0; --i) {
        const QChar c = text.at(i);
        if (endsLine(c) || c == QLatin1Char('\r') || PoemText::isPunctuation(c.unicode()))
            return i + 1;
    }
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// A mark that ends a clause of a 词 as well: every punctuation mark but 、, the middle dots
// and what opens or closes.
bool endsRunAtDesk(QChar c)
{
    const char32_t u = c.unicode();
    if (!PoemText::isPunctuation(u) || TuneRuns::endsRun(u))
        return false;
    if (c == QChar(u'、') || c == QChar(u'·') || c == QChar(u'・') || c == QChar(u'‧'))
        return false;
    switch (c.category()) {
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Connector:
        return false;
    default:
        return true;
    }
}

} // namespace

DeskText::DeskText(const QString &typed, int max) : as(typed)
{
    int length = int(typed.size());
    if (max > 0 && length > max) {
        length = cutAt(typed, max);
        cut = true;
    }
    read = typed.left(length);
    for (int i = 0; i < read.size(); ++i) {
        const QChar c = read.at(i);
        // "\r\n" keeps its two units: the '\r' becomes a space, which ends nothing.
        if (c == QLatin1Char('\r'))
            read[i] = i + 1 < read.size() && read.at(i + 1) == QLatin1Char('\n')
                ? QLatin1Char(' ')
                : QLatin1Char('\n');
        else if (endsLine(c))
            read[i] = QLatin1Char('\n');
    }
    runs = read;
    for (int i = 0; i < runs.size(); ++i)
        if (endsRunAtDesk(runs.at(i)))
            runs[i] = QChar(u'，');
    han = PoemText::hanClauses(read);
}

QList<int> DeskText::sizes() const
{
    return PoemText::sizes(han);
}

int DeskText::hanCount() const
{
    int n = 0;
    for (const Clause &c : han)
        n += c.size();
    return n;
}

ToneTable::Script DeskText::script() const
{
    return PoemProsody::scriptOf(read);
}
