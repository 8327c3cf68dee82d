#include "text/SearchText.h"

#include "text/ChineseConverter.h"
#include "text/VariantFold.h"

#include <algorithm>

#include <QThread>
#include <QtConcurrent>

#include <algorithm>

namespace {

// One converter per thread: the importer normalizes on all cores at once.
const ChineseConverter &simplifier()
{
    thread_local const ChineseConverter converter(ChineseConverter::ToSimplified);
    return converter;
}

bool separates(char32_t c)
{
    // The control characters (tab, line feed, NUL and the like) too: none is text.
    if (QChar::isSpace(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

using Normalization = QString (*)(const QString &);

// One piece of a list: its texts joined by line feeds and converted in one call. No
// conversion reaches across a line feed; a piece whose texts hold one themselves comes
// back with another count of lines and is converted text by text instead.
QStringList normalizePiece(const QStringList &texts, Normalization normalize)
{
    const QChar separator = QLatin1Char('\n');
    QStringList result = normalize(texts.join(separator)).split(separator);
    if (result.size() != texts.size()) {
        result.clear();
        for (const QString &text : texts)
            result << normalize(text);
    }
    return result;
}

QStringList normalizeList(const QStringList &texts, Normalization normalize);

QStringList normalizeList(const QStringList &texts, Normalization normalize)
{
    // Empty texts stay empty and are not converted: a list's notes are mostly none (every
    // one of 宋's 9,854 poets, three in four of 陸游's titles).
    QList<qsizetype> filled;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).isEmpty())
            filled << i;
    }
    if (filled.size() < texts.size()) {
        QStringList some;
        some.reserve(filled.size());
        for (const qsizetype i : std::as_const(filled))
            some << texts.at(i);
        const QStringList done = some.isEmpty() ? QStringList() : normalizeList(some, normalize);
        QStringList result(texts.size(), QString());
        for (qsizetype k = 0; k < filled.size(); ++k)
            result[filled.at(k)] = done.at(k);
        return result;
    }
    // Pieces of about 2,000 characters, one for each core at most: smaller ones cost more
    // in calls and threads than they save.
    qsizetype characters = 0;
    for (const QString &text : texts)
        characters += text.size() + 1;
    const qsizetype pieces =
        std::clamp<qsizetype>(characters / 2000, 1, QThread::idealThreadCount());
    if (pieces == 1)
        return normalizePiece(texts, normalize);
    QList<QStringList> split;
    const qsizetype step = (texts.size() + pieces - 1) / pieces;
    for (qsizetype i = 0; i < texts.size(); i += step)
        split << texts.mid(i, step);
    const QList<QStringList> done = QtConcurrent::blockingMapped(
        split, [normalize](const QStringList &piece) { return normalizePiece(piece, normalize); });
    QStringList result;
    result.reserve(texts.size());
    for (const QStringList &piece : done)
        result << piece;
    return result;
}

} // namespace

QStringList SearchText::normalizeAll(const QStringList &texts)
{
    return normalizeList(texts, &SearchText::normalize);
}

QStringList SearchText::unfoldedAll(const QStringList &texts)
{
    return normalizeList(texts, &SearchText::unfolded);
}

QString SearchText::normalize(const QString &text)
{
    return VariantFold::standard().fold(unfolded(text));
}

QString SearchText::unfolded(const QString &text)
{
    return simplifier().convert(text).normalized(QString::NormalizationForm_KC);
}

QString SearchText::version()
{
    // The steps, and the fold's table by its digest: a table generated anew makes every
    // index built before it out of date.
    static const QString v = QStringLiteral("t2s+nfkc+variants:")
        + QString::fromLatin1(VariantFold::standard().digest());
    return v;
}

QStringList SearchText::words(const QString &query)
{
    // Split before normalizing: NFKC could turn a separator into a word character or the
    // other way round, and what the user typed as a separator stays one.
    QStringList result;
    QString word;
    const auto flush = [&] {
        if (word.isEmpty())
            return;
        const QString normalized = normalize(word);
        if (!normalized.isEmpty() && !result.contains(normalized))
            result << normalized;
        word.clear();
    };
    for (const char32_t c : query.toUcs4()) {
        if (separates(c))
            flush();
        else
            word += QString::fromUcs4(&c, 1);
    }
    flush();
    return result;
}

QString SearchText::bare(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        if (!separates(c))
            result += QString::fromUcs4(&c, 1);
    return result;
}

SearchText::Mapped SearchText::mapped(const QString &text)
{
    Mapped m;
    m.normalized = normalize(text);
    if (m.normalized.size() == text.size())
        return m;
    m.normalized.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = normalize(text.mid(i, length));
        for (qsizetype k = 0; k < piece.size(); ++k) {
            m.from << int(i);
            m.to << int(i + length);
        }
        m.normalized += piece;
        i += length;
    }
    return m;
}

SearchText::Span SearchText::Mapped::span(qsizetype start, qsizetype length) const
{
    if (from.isEmpty())
        return {int(start), int(length)};
    const qsizetype last = start + length - 1;
    return {from.at(start), to.at(last) - from.at(start)};
}

QList<SearchText::Span> SearchText::find(const QString &text, const QStringList &words)
{
    const Mapped m = mapped(text);
    QList<Span> spans;
    for (const QString &w : words) {
        if (w.isEmpty())
            continue;
        for (qsizetype at = m.normalized.indexOf(w); at >= 0;
             at = m.normalized.indexOf(w, at + w.size()))
            spans.append(m.span(at, w.size()));
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        return a.start < b.start || (a.start == b.start && a.length > b.length);
    });
    return spans;
}

QList<SearchText::Span> SearchText::findOccurrence(const QString &text, const QString &word,
                                                   int ordinal)
{
    if (word.isEmpty() || ordinal < 0)
        return {};
    const Mapped m = mapped(text);
    qsizetype at = m.normalized.indexOf(word);
    for (int k = 0; k < ordinal && at >= 0; ++k)
        at = m.normalized.indexOf(word, at + 1);
    if (at < 0)
        return {};
    return {m.span(at, word.size())};
}

bool SearchText::isAvailable()
{
    return simplifier().isValid();
}

QString SearchText::unavailableReason()
{
    return simplifier().error();
}
