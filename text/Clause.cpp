#include "text/Clause.h"

#include <QRegularExpression>

QString Clause::withoutNotes(const QString &line)
{
    // A note holds no note of its own; 「…」 is a note only when it says what another
    // edition has (作…), so a quotation stays.
    static const QRegularExpression notes(
        QStringLiteral("（[^（）]*）|\\([^()]*\\)|\\[[^\\[\\]]*\\]|「[^「」]*作[^「」]*」"));
    QString out = line;
    out.remove(notes);
    return out;
}

QStringList Clause::of(const QString &line)
{
    QStringList clauses;
    QString run;
    const QString text = withoutNotes(line);
    const auto flush = [&] {
        const QString trimmed = run.trimmed();
        if (!trimmed.isEmpty())
            clauses << trimmed;
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isPunct()) {
            flush();
            continue;
        }
        run += c;
    }
    flush();
    return clauses;
}

QString Clause::first(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList clauses = of(line);
        if (!clauses.isEmpty())
            return clauses.first();
    }
    return QString();
}
