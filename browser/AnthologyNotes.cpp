/*
 * Builds rich text from plain strings. html() puts the escaped notes first, then a heading and a
 * marked text for each anthology entry. markedText() flags characters in two passes, then cuts the
 * text into runs of equal flags and styles each flagged run as one span.
 */
#include "browser/AnthologyNotes.h"

#include "text/SearchText.h"
#include "text/TextDiff.h"

#include <QList>

namespace {

// Separate bits, so one character can carry both: 1 | 2 = 3 gets both styles.
enum Flag { Differs = 1, Marked = 2 };

QString block(const QString &inner)
{
    // Line breaks are not turned into tags, so pre-wrap is what keeps them.
    return QStringLiteral("<div style=\"white-space: pre-wrap\">%1</div>").arg(inner);
}

} // namespace

QString AnthologyNotes::markedText(const QString &text, const QString &poemText,
                                   const QStringList &marks)
{
    QList<int> flags(text.size(), 0);
    for (const SearchText::Span &s : TextDiff::differences(text, poemText))
        for (int i = s.start; i < s.start + s.length && i < text.size(); ++i)
            flags[i] |= Differs;
    for (const SearchText::Span &s : SearchText::find(text, marks))
        for (int i = s.start; i < s.start + s.length && i < text.size(); ++i)
            flags[i] |= Marked;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i + 1;
        // Flags 0 0 1 1 3 give runs of 2, 2 and 1 characters.
        while (end < text.size() && flags.at(end) == flags.at(i))
            ++end;
        // Escaped only after the cut, since flags index the unescaped text: an ampersand has one
        // flag but escapes to five characters.
        const QString run = text.mid(i, end - i).toHtmlEscaped();
        QStringList style;
        if (flags.at(i) & Differs)
            style << QStringLiteral("color: #b03a2e; text-decoration: underline");
        if (flags.at(i) & Marked)
            style << QStringLiteral("background-color: #ffe082");
        // One arg() call fills both places, so a "%1" inside the run stays literal.
        out += style.isEmpty() ? run
                               : QStringLiteral("<span style=\"%1\">%2</span>")
                                     .arg(style.join(QLatin1String("; ")), run);
        i = end;
    }
    return out;
}

QString AnthologyNotes::heading(const QString &source, const QString &title)
{
    return tr("见《%1》：%2").arg(source, title);
}

QString AnthologyNotes::html(const QString &notes, const QString &poemText,
                             const AnthologyTexts &texts, const QStringList &marks)
{
    QString out;
    if (!notes.isEmpty())
        out += block(notes.toHtmlEscaped());
    for (const AnthologyText &t : texts) {
        out += QStringLiteral("<p style=\"margin-top: 1em\"><b>%1</b></p>")
                   .arg(heading(t.source, t.title).toHtmlEscaped());
        out += block(markedText(t.text, poemText, marks));
    }
    return out;
}
