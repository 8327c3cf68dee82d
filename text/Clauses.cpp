#include "text/Clauses.h"

#include <QChar>

namespace {

char32_t closerOf(char32_t c)
{
    switch (c) {
    case U'（':
        return U'）';
    case U'(':
        return U')';
    case U'[':
        return U']';
    case U'〖':
        return U'〗';
    default:
        return 0;
    }
}

// Where the bracketed note that opens at `at` ends, nesting counted; the line's end when
// it is never closed.
int noteEnd(const QString &line, int at, char32_t open, char32_t close)
{
    int depth = 0;
    for (int i = at; i < line.size(); ++i) {
        const char32_t c = line.at(i).unicode();
        if (c == open)
            ++depth;
        else if (c == close && --depth == 0)
            return i + 1;
    }
    return int(line.size());
}

} // namespace

QStringList Clauses::lines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

bool Clauses::isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han && QChar::category(c) == QChar::Letter_Other;
}

QList<Clause> Clauses::of(const QString &text)
{
    QList<Clause> clauses;
    int lineStart = 0;
    int lineNo = 0;
    for (const QString &line : lines(text)) {
        Clause current;
        current.line = lineNo;
        const auto finish = [&] {
            if (!current.characters.isEmpty())
                clauses << current;
            current = Clause();
            current.line = lineNo;
        };
        for (int i = 0; i < line.size();) {
            char32_t c = line.at(i).unicode();
            int width = 1;
            if (line.at(i).isHighSurrogate() && i + 1 < line.size()
                && line.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(line.at(i), line.at(i + 1));
                width = 2;
            }
            if (const char32_t close = closerOf(c)) {
                i = noteEnd(line, i, c, close);
                continue;
            }
            if (QChar::isPunct(c))
                finish();
            else if (isHan(c)) {
                current.characters << c;
                current.offsets << lineStart + i;
            }
            i += width;
        }
        finish();
        lineStart += int(line.size()) + 1;
        ++lineNo;
    }
    return clauses;
}

QList<int> Clauses::sizes(const QList<Clause> &clauses)
{
    QList<int> sizes;
    for (const Clause &c : clauses)
        sizes << c.size();
    return sizes;
}

QString Clauses::first(const QString &text)
{
    // Only the lines up to the first clause are read: most first clauses end the first line.
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QList<Clause> clauses = of(text.mid(start, end - start));
        if (!clauses.isEmpty())
            return QString::fromUcs4(clauses.first().characters.constData(),
                                     clauses.first().size());
        start = end + 1;
    }
    return QString();
}
