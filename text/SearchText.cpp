#include "text/SearchText.h"

#include "text/ChineseConverter.h"

namespace {

// One converter per thread: the importer normalizes on all cores at once.
const ChineseConverter &simplifier()
{
    thread_local const ChineseConverter converter(ChineseConverter::ToSimplified);
    return converter;
}

bool separates(char32_t c)
{
    switch (QChar::category(c)) {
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

} // namespace

QString SearchText::normalize(const QString &text)
{
    return simplifier().convert(text).normalized(QString::NormalizationForm_KC);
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

bool SearchText::isAvailable()
{
    return simplifier().isValid();
}
