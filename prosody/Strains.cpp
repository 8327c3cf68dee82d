#include "prosody/Strains.h"

#include <QStringList>

QString Strains::fromNotes(const QString &notes)
{
    // The block is the memo's last: from its labelled line to the end.
    const QString opening = QLatin1Char('\n') + label();
    qsizetype at = notes.startsWith(label()) ? 0 : notes.lastIndexOf(opening);
    if (at < 0)
        return {};
    if (at > 0)
        ++at;
    return notes.mid(at + label().size());
}

QList<QList<Tone>> Strains::clauses(const QString &strains)
{
    QList<QList<Tone>> clauses;
    QList<Tone> current;
    const auto finish = [&] {
        if (!current.isEmpty())
            clauses << current;
        current.clear();
    };
    for (const QChar c : strains) {
        switch (c.unicode()) {
        case u'平':
            current << Tone::Level;
            break;
        case u'仄':
            current << Tone::Oblique;
            break;
        case u'○':
        case u'通':
            current << Tone::Both;
            break;
        case u'？':
            current << Tone::Unknown;
            break;
        default:
            if (c.isPunct() || c == QLatin1Char('\n'))
                finish();
        }
    }
    finish();
    return clauses;
}
