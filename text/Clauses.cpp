#include "text/Clauses.h"

#include <QChar>
#include <QRegularExpression>

#include <algorithm>

QString Clauses::withoutNotes(const QString &line)
{
    // Innermost first would matter only for nested notes, which the corpora do not have.
    static const QRegularExpression notes(
        QStringLiteral("（[^）]*）|\\([^)]*\\)|\\[[^\\]]*\\]|「[^」]*作[^」]*」"));
    // Nearly every line has no bracket at all: the expression is for the few that do.
    if (!mayHoldNotes(line))
        return line;
    QString out = line;
    out.remove(notes);
    return out;
}

bool Clauses::mayHoldNotes(const QString &text)
{
    static const QString opening = QStringLiteral("（([「");
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return opening.contains(c); });
}

QStringList Clauses::of(const QString &text)
{
    QStringList clauses;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString plain = withoutNotes(line);
        QString clause;
        for (const QChar c : plain) {
            if (c.isPunct()) {
                if (!clause.trimmed().isEmpty())
                    clauses << clause.trimmed();
                clause.clear();
            } else {
                clause += c;
            }
        }
        if (!clause.trimmed().isEmpty())
            clauses << clause.trimmed();
    }
    return clauses;
}

bool Clauses::isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

int Clauses::hanCount(const QString &clause)
{
    int count = 0;
    for (const char32_t c : clause.toUcs4())
        if (isHan(c))
            ++count;
    return count;
}
