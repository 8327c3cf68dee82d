#include "text/Clause.h"

#include <QRegularExpression>

QString Clause::withoutNotes(const QString &line)
{
    // A note holds no note of its own; 「…」 is a note only when it says what another
    // edition has (作…), so a quotation stays.
    static const QRegularExpression notes(
        QStringLiteral("（[^（）]*）|\\([^()]*\\)|\\[[^\\[\\]]*\\]|「[^「」]*作[^「」]*」"));
    // Most lines hold no note: the expression is run only on those that may.
    static const QString opening = QStringLiteral("（([「");
    bool mayHold = false;
    for (const QChar c : line) {
        if (opening.contains(c)) {
            mayHold = true;
            break;
        }
    }
    if (!mayHold)
        return line;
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
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QStringList clauses = of(text.mid(start, end - start));
        if (!clauses.isEmpty())
            return clauses.first();
        start = end + 1;
    }
    return QString();
}
