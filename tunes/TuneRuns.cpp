/*
 * Cuts a text into runs of Han characters and remembers where each character stands. of() walks
 * each line by code point, steps over the spans that PoemText gives as notes, and closes a run at
 * a sign endsRun names or at the line's end. lengths() reduces the runs to the numbers that forms
 * are compared by.
 */
#include "tunes/TuneRuns.h"

#include "text/PoemText.h"

bool TuneRuns::endsRun(char32_t c)
{
    switch (c) {
    case U'，':
    case U'。':
    case U'；':
    case U'？':
    case U'！':
    case U',':
    case U';':
    case U'?':
    case U'!':
        return true;
    default:
        return false;
    }
}

QList<Clause> TuneRuns::of(const QString &text)
{
    QList<Clause> runs;
    int lineStart = 0;
    const QStringList lines = PoemText::lines(text);
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines.at(n);
        // The notes' places, so that their characters count for no run.
        const QList<PoemText::Span> notes = PoemText::notes(line);
        Clause run;
        run.line = n;
        int note = 0;
        for (int i = 0; i < line.size();) {
            // Moves past the notes that end at or before i. The index only goes forward, so the
            // notes must come in text order.
            while (note < notes.size() && notes.at(note).end() <= i)
                ++note;
            const char32_t c = QChar::isHighSurrogate(line.at(i).unicode()) && i + 1 < line.size()
                ? QChar::surrogateToUcs4(line.at(i), line.at(i + 1))
                : line.at(i).unicode();
            // A character beyond U+FFFF takes two UTF-16 units, and offsets count units.
            const int width = c > 0xffff ? 2 : 1;
            const bool inNote = note < notes.size() && notes.at(note).start <= i;
            if (!inNote) {
                if (endsRun(c)) {
                    if (run.size() > 0)
                        runs << run;
                    run = Clause();
                    run.line = n;
                } else if (PoemText::isHan(c)) {
                    run.characters << c;
                    run.offsets << lineStart + i;
                }
            }
            i += width;
        }
        if (run.size() > 0)
            runs << run;
        // The 1 is for the line break, so that offsets run through the whole text: after a first
        // line of 12 units the second starts at 13.
        lineStart += int(line.size()) + 1;
    }
    return runs;
}

QList<int> TuneRuns::lengths(const QList<Clause> &runs)
{
    QList<int> sizes;
    sizes.reserve(runs.size());
    for (const Clause &r : runs)
        sizes << r.size();
    return sizes;
}
