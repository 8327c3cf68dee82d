#include "text/PoemText.h"

#include <QChar>

#include <algorithm>

namespace {

// The brackets that enclose a note, as open/close pairs.
int noteOpening(char32_t c)
{
    switch (c) {
    case U'（':
    case U'(':
    case U'[':
    case U'〖':
        return 1;
    case U'）':
    case U')':
    case U']':
    case U'〗':
        return -1;
    default:
        return 0;
    }
}

// One code point at i, and how many UTF-16 units it takes.
char32_t codePointAt(QStringView text, int i, int *units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

} // namespace

QStringList PoemText::lines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

bool PoemText::isPunctuation(char32_t c)
{
    return QChar::isPunct(c);
}

// The ideographs, unified, compatibility and extensions alike: Script=Han and a letter of
// its own (not 々 or 〇, which repeat or stand for one).
bool PoemText::isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han && QChar::category(c) == QChar::Letter_Other;
}

int PoemText::hanCount(QStringView text)
{
    int count = 0;
    for (int i = 0, units = 1; i < text.size(); i += units)
        count += isHan(codePointAt(text, i, &units)) ? 1 : 0;
    return count;
}

QString PoemText::hanOf(QStringView text)
{
    QString han;
    han.reserve(text.size());
    for (int i = 0, units = 1; i < text.size(); i += units)
        if (isHan(codePointAt(text, i, &units)))
            han += text.mid(i, units);
    return han;
}

bool PoemText::opens(char32_t c)
{
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Punctuation_Open || cat == QChar::Punctuation_InitialQuote;
}

QList<PoemText::Span> PoemText::notes(QStringView line)
{
    QList<Span> found;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < line.size(); ++i) {
        // 「京本作…」: a quotation that names another edition's reading is a note too.
        if (depth == 0 && line[i] == QChar(0x300C)) {
            const qsizetype close = line.indexOf(QChar(0x300D), i + 1);
            if (close > i && line.mid(i + 1, close - i - 1).contains(QChar(0x4F5C))) {
                found.append({i, int(close) + 1 - i});
                i = int(close);
                continue;
            }
        }
        const int step = noteOpening(line[i].unicode());
        if (step > 0) {
            if (depth++ == 0)
                start = i;
        } else if (step < 0 && depth > 0) {
            if (--depth == 0)
                found.append({start, i + 1 - start});
        }
    }
    // A bracket left open runs to the end of the line.
    if (depth > 0)
        found.append({start, int(line.size()) - start});
    return found;
}

QString PoemText::withoutNotes(QStringView line)
{
    QString kept;
    int from = 0;
    for (const Span &n : notes(line)) {
        kept += line.mid(from, n.start - from);
        from = n.end();
    }
    kept += line.mid(from);
    return kept;
}

QList<PoemText::Clause> PoemText::clauses(QStringView line)
{
    QList<Clause> found;
    const QList<Span> inNotes = notes(line);
    int note = 0;
    Clause open;
    bool inClause = false;
    auto close = [&] {
        if (inClause)
            found.append(open);
        inClause = false;
        open = Clause();
    };
    for (int i = 0, units = 1; i < line.size(); i += units) {
        if (note < inNotes.size() && i == inNotes[note].start) {
            // A note is no part of the clause around it, and no end of it either.
            i = inNotes[note].end();
            ++note;
            units = 0;
            continue;
        }
        const char32_t c = codePointAt(line, i, &units);
        if (isPunctuation(c)) {
            close();
            continue;
        }
        if (QChar::isSpace(c) && !inClause)
            continue;
        if (!inClause) {
            inClause = true;
            open.span.start = i;
        }
        open.text += line.mid(i, units);
        open.span.length = i + units - open.span.start;
    }
    close();
    // White space at a clause's end is no part of it.
    for (Clause &c : found) {
        while (!c.text.isEmpty() && c.text.back().isSpace())
            c.text.chop(1);
    }
    return found;
}

QList<PoemText::Clause> PoemText::allClauses(const QString &text)
{
    QList<Clause> all;
    for (const QString &line : lines(text))
        all += clauses(line);
    return all;
}

QStringList PoemText::clauseTexts(const QString &text)
{
    QStringList texts;
    for (const Clause &c : allClauses(text)) {
        const QString t = c.text.trimmed();
        if (!t.isEmpty())
            texts << t;
    }
    return texts;
}

QList<::Clause> PoemText::hanClauses(const QString &text)
{
    QList<::Clause> found;
    int lineStart = 0;
    int lineNo = 0;
    for (const QString &line : lines(text)) {
        const QList<Span> inNotes = notes(line);
        for (const Clause &c : clauses(line)) {
            ::Clause han;
            han.line = lineNo;
            for (int i = c.span.start, units = 1; i < c.span.end(); i += units) {
                const auto note = std::find_if(inNotes.cbegin(), inNotes.cend(),
                                               [i](const Span &n) { return n.start == i; });
                if (note != inNotes.cend()) {
                    i = note->end();
                    units = 0;
                    continue;
                }
                const char32_t ch = codePointAt(line, i, &units);
                if (isHan(ch)) {
                    han.characters << ch;
                    han.offsets << lineStart + i;
                }
            }
            if (!han.characters.isEmpty())
                found << han;
        }
        lineStart += int(line.size()) + 1;
        ++lineNo;
    }
    return found;
}

QList<int> PoemText::sizes(const QList<::Clause> &clauses)
{
    QList<int> result;
    for (const ::Clause &c : clauses)
        result << c.size();
    return result;
}

QString PoemText::firstClause(const QString &text)
{
    // Only the lines up to the first clause are read: most first clauses end the first line.
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QList<::Clause> han = hanClauses(text.mid(start, end - start));
        if (!han.isEmpty())
            return QString::fromUcs4(han.first().characters.constData(), han.first().size());
        start = end + 1;
    }
    return QString();
}

bool PoemText::mayHoldNotes(QStringView text)
{
    for (const QChar c : text) {
        if (noteOpening(c.unicode()) > 0 || c == QChar(0x300C))
            return true;
    }
    return false;
}

QList<int> PoemText::breaks(QStringView line)
{
    // Candidates: after punctuation that opens nothing, before what is not punctuation
    // or opens something. A note that follows its text keeps to it; inside a long note
    // (the editors' paragraphs in 全唐诗) a row may start after punctuation as well.
    QList<int> candidates;
    bool afterPunctuation = false;
    int depth = 0;
    for (int i = 0, units = 1; i < line.size(); i += units) {
        const char32_t c = codePointAt(line, i, &units);
        const bool punct = isPunctuation(c);
        const int note = noteOpening(c);
        if (i > 0 && afterPunctuation && (!punct || opens(c)) && !(note > 0 && depth == 0))
            candidates << i;
        if (note > 0)
            ++depth;
        else if (note < 0 && depth > 0)
            --depth;
        afterPunctuation = punct && !opens(c);
    }
    // Never inside a clause, also where a note inside it offers punctuation.
    const QList<Clause> inClauses = clauses(line);
    QList<int> at;
    for (int p : candidates) {
        bool inside = false;
        for (const Clause &c : inClauses)
            inside = inside || (p > c.span.start && p < c.span.end());
        if (!inside)
            at << p;
    }
    return at;
}
