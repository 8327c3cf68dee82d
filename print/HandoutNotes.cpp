/*
 * Walks the notes line by line with one switch, keeping. A line with a label sets it by the
 * options, and lines without one follow the last setting, so a label line stays or goes with its
 * section.
 */
#include "print/HandoutNotes.h"

#include "page/NotesFormat.h"

#include <QStringList>

namespace {

// Whether a section by its label (as stored or shown in 繁體, colon included) is printed.
bool kept(const QString &label, const HandoutOptions &o, bool strains)
{
    // The label must match whole, full-width colon included, in either script.
    const auto is = [&label](const char16_t *simplified, const char16_t *traditional) {
        return label == QString::fromUtf16(simplified) + QStringLiteral("：")
            || label == QString::fromUtf16(traditional) + QStringLiteral("：");
    };
    if (is(u"题解", u"題解"))
        return o.explanation;
    // Two traditional spellings, 注釋 and 註釋, count as the same section.
    if (is(u"注释", u"注釋") || is(u"注释", u"註釋"))
        return o.annotations;
    if (is(u"选本", u"選本"))
        return o.anthologies;
    if (is(u"标签", u"標籤"))
        return o.tags;
    if (is(u"平仄", u"平仄"))
        return strains;
    // A label not tested above is printed, so a new kind of section shows up until it gets its own
    // test here.
    return true;
}

} // namespace

QString HandoutNotes::of(const QString &notes, const HandoutOptions &options, bool strains)
{
    if (notes.isEmpty())
        return notes;
    QStringList out;
    // True at the start so that lines ahead of the first label are printed.
    bool keeping = true;
    for (const QString &line : notes.split(QLatin1Char('\n'))) {
        const QString label = NotesFormat::labelOf(line);
        if (!label.isEmpty())
            keeping = kept(label, options, strains);
        if (keeping)
            out << line;
    }
    return out.join(QLatin1Char('\n'));
}
