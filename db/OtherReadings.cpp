/*
 * Gathers a poem's other readings as single lines, the anthologies' in their given order and the
 * poem's own last. field() is built from lines(), so both agree in content and order.
 */
#include "db/OtherReadings.h"

#include "text/PoemText.h"

#include <QStringList>

namespace {

QString withoutNotes(const QString &text)
{
    // Text returned unchanged compares equal in lines(), which then adds no second copy.
    if (!PoemText::mayHoldNotes(text))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = PoemText::withoutNotes(l);
    return lines.join(QLatin1Char('\n'));
}

void add(QList<OtherReadings::Line> &out, const QString &text, const QString &source)
{
    // Empty lines are kept, so an empty text still adds one empty line.
    for (const QString &l : text.split(QLatin1Char('\n')))
        out.append({l, source});
}

} // namespace

QList<OtherReadings::Line> OtherReadings::lines(const QString &text,
                                                const AnthologyTexts &anthologies)
{
    QList<Line> out;
    for (const AnthologyText &a : anthologies) {
        add(out, a.text, a.source);
        const QString plain = withoutNotes(a.text);
        if (plain != a.text)
            add(out, plain, a.source);
    }
    const QString plain = withoutNotes(text);
    if (plain != text)
        add(out, plain, QString());
    return out;
}

QString OtherReadings::field(const QString &text, const AnthologyTexts &anthologies)
{
    QStringList parts;
    for (const Line &l : lines(text, anthologies))
        parts << l.text;
    return parts.join(QLatin1Char('\n'));
}
