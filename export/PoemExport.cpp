/*
 * Composes the export text in memory and then encodes it, leaving the file itself to WholeFile.
 * The plain export joins its three parts as they are and goes out as GB18030; the handout is
 * tidied part by part and goes out as UTF-8. Both writers return WholeFile's result to the caller.
 */
#include "export/PoemExport.h"

#include "print/WholeFile.h"

#include <QStringEncoder>
#include <QStringList>

QString PoemExport::compose(const QString &poem, const QString &memo, const QString &biography)
{
    // Both line feeds are written even when a part is empty: "a", "" and "b" give "a", a blank
    // line and "b".
    QString text = poem + QLatin1Char('\n') + memo + QLatin1Char('\n') + biography;
    // A forced line break inside a paragraph is a line separator in the plain text.
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return text;
}

QString PoemExport::composeHandout(const Handout &h)
{
    const auto clean = [](QString part) {
        part.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
        part.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Trailing white space of each line and blank lines at the ends go.
        QStringList lines = part.split(QLatin1Char('\n'));
        // Done before the blank lines are dropped, so a line of only spaces counts as blank.
        // Indentation at the start of a line is kept.
        for (QString &line : lines) {
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
        }
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines.join(QLatin1Char('\n'));
    };
    QStringList head;
    for (const QString &line : {h.title, h.byLine, h.basis})
        if (!clean(line).isEmpty())
            head << clean(line);
    QStringList parts;
    if (!head.isEmpty())
        parts << head.join(QLatin1Char('\n'));
    for (const QString &part : {h.text, h.notes, h.biography})
        if (!clean(part).isEmpty())
            parts << clean(part);
    // Title A, poet's line B, text C and biography D give "A\nB\n\nC\n\nD\n"; with every part
    // empty the result is empty, without a lone line feed.
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

QString PoemExport::writeUtf8(const QString &fileName, const QString &text)
{
    return WholeFile::write(fileName, text.toUtf8());
}

QString PoemExport::write(const QString &fileName, const QString &text)
{
    QStringEncoder encoder("GB18030");
    // Checked before the file is touched, since not every Qt build provides this encoding.
    if (!encoder.isValid())
        return tr("没有 GB18030 编码器");
    const QByteArray bytes = encoder.encode(text);
    return WholeFile::write(fileName, bytes);
}
