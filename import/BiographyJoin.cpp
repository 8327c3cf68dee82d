/*
 * Merges several biographies of one poet into one text without repeats. joined() cuts the texts
 * into pieces at "--", orders them by length, splits each with sentences() and keeps a sentence
 * only if its Han characters are new. What has been kept so far is shared by all the pieces, so
 * the order of the pieces decides which wording survives.
 */
#include "import/BiographyJoin.h"

#include "text/PoemText.h"

#include <QSet>

#include <algorithm>

namespace {

bool endsSentence(QChar c)
{
    return c == QChar(0x3002) || c == QChar(0xFF01) || c == QChar(0xFF1F) || c == QLatin1Char('!')
        || c == QLatin1Char('?') || c == QLatin1Char('\n');
}

// A closing mark after the end belongs to the sentence it closes: 。” 。）.
bool closes(QChar c)
{
    const QChar::Category cat = c.category();
    return cat == QChar::Punctuation_Close || cat == QChar::Punctuation_FinalQuote;
}

} // namespace

QStringList BiographyJoin::sentences(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!endsSentence(text.at(i)))
            continue;
        qsizetype end = i + 1;
        while (end < text.size() && closes(text.at(end)))
            ++end;
        out << text.mid(start, end - start);
        start = end;
        // The loop's own ++i then moves on to `end`, the first character of the next sentence.
        i = end - 1;
    }
    if (start < text.size())
        out << text.mid(start);
    return out;
}

QString BiographyJoin::joined(const QStringList &texts)
{
    QStringList pieces;
    for (const QString &text : texts) {
        for (const QString &part : text.split(QStringLiteral("--"))) {
            const QString piece = part.trimmed();
            if (!piece.isEmpty() && !pieces.contains(piece))
                pieces << piece;
        }
    }
    // A stable sort leaves pieces of equal length in the order of the texts, so the result does
    // not vary between runs.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString keptHan;
    QSet<QString> keptSentences;
    QStringList out;
    for (const QString &piece : std::as_const(pieces)) {
        QString kept;
        for (const QString &sentence : sentences(piece)) {
            const QString han = PoemText::hanOf(sentence);
            // Without Han characters, a sentence is its own key: "(1084－1151)".
            const QString key = han.isEmpty() ? sentence.trimmed() : han;
            if (key.isEmpty())
                continue;
            // "卒。" has one Han character, below the limit of six, so only an equal key drops it. A
            // longer sentence is dropped also when it stands anywhere inside the kept characters.
            const bool repeated = keptSentences.contains(key)
                || (PoemText::hanCount(han) >= shortSentence && keptHan.contains(han));
            if (repeated)
                continue;
            kept += sentence;
            // The kept characters run on without a separator, so a sentence is found even where a
            // kept text broke it in two.
            keptHan += han;
            keptSentences.insert(key);
        }
        kept = kept.trimmed();
        if (!kept.isEmpty())
            out << kept;
    }
    return out.join(QLatin1Char('\n'));
}
