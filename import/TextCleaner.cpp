#include "import/TextCleaner.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

bool punctuationOnly(const QString &text)
{
    bool any = false;
    for (const QChar c : text) {
        if (c.isPunct())
            any = true;
        else if (!c.isSpace())
            return false;
    }
    return any;
}

} // namespace

QString TextCleaner::title(const QString &raw)
{
    // Rule "collapse white space": the Song files pad their numbering ("句  其一").
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    QString t = raw;
    t.replace(runs, QStringLiteral(" "));
    t = t.trimmed();
    // Rule "empty title": the reader's list needs something to show.
    return t.isEmpty() ? QStringLiteral("无题") : t;
}

QString TextCleaner::content(const QStringList &paragraphs)
{
    QStringList lines;
    for (const QString &p : paragraphs) {
        // Rule "blank paragraph": lines of white space only (some hold a lone U+00A0)
        // carry nothing and are dropped.
        if (p.trimmed().isEmpty())
            continue;
        // Rule "punctuation fragment": a paragraph of punctuation only ("）。", "」）。")
        // is the tail of the line before, split off by the source's line breaking.
        if (!lines.isEmpty() && punctuationOnly(p)) {
            lines.last() += p.trimmed();
            continue;
        }
        lines << p;
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList TextCleaner::strings(const QJsonValue &value)
{
    QStringList result;
    if (value.isString()) {
        if (!value.toString().isEmpty())
            result << value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            if (v.isString() && !v.toString().isEmpty())
                result << v.toString();
    }
    return result;
}
