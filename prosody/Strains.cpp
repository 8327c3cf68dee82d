/*
 * Finds the labelled tonal block in a poem's notes and turns its characters into tones, clause by
 * clause. fromNotes and firstLine share one search, so the text cut out and the line reported
 * always agree.
 */
#include "prosody/Strains.h"

#include <QStringList>

namespace {

// Where the block's label stands in the notes, or -1. The block is the memo's last: from
// its labelled line to the end.
qsizetype labelAt(const QString &notes)
{
    if (notes.startsWith(Strains::label()))
        return 0;
    // A label counts only at the start of a line; adding 1 steps over the newline that was matched
    // with it.
    const qsizetype at = notes.lastIndexOf(QLatin1Char('\n') + Strains::label());
    return at < 0 ? -1 : at + 1;
}

} // namespace

QString Strains::fromNotes(const QString &notes)
{
    const qsizetype at = labelAt(notes);
    return at < 0 ? QString() : notes.mid(at + label().size());
}

int Strains::firstLine(const QString &notes)
{
    const qsizetype at = labelAt(notes);
    return at < 0 ? -1 : int(QStringView(notes).left(at).count(QLatin1Char('\n')));
}

QList<QList<Tone>> Strains::clauses(const QString &strains)
{
    QList<QList<Tone>> clauses;
    QList<Tone> current;
    const auto finish = [&] {
        // Nothing is kept between two marks in a row, so 平平仄， and a newline give one clause of
        // three.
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
            // ？ is punctuation too, but its own case above takes it as a tone.
            if (c.isPunct() || c == QLatin1Char('\n'))
                finish();
        }
    }
    finish();
    return clauses;
}
