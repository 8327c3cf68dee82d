/*
 * Chooses among a poem's anthology texts by a fixed order of sources, compares two texts by their
 * characters alone, and turns the choice of text into its stored word and back.
 */
#include "page/BaseText.h"

#include "text/PoemText.h"

namespace {

// The characters that count, in order: punctuation and white space left out.
QList<uint> bare(const QString &text)
{
    // Works on whole code points, so a rare character held as a surrogate pair is tested and
    // compared as one.
    QList<uint> kept;
    for (const uint c : text.toUcs4())
        if (!PoemText::isPunctuation(c) && !QChar::isSpace(c))
            kept << c;
    return kept;
}

} // namespace

QStringList BaseText::order()
{
    return {QStringLiteral("唐诗三百首（蒙学本）"), QStringLiteral("唐诗三百首（全唐诗本）"),
            QStringLiteral("千家诗"), QStringLiteral("宋词三百首"), QStringLiteral("水墨唐诗")};
}

int BaseText::pick(const AnthologyTexts &texts)
{
    const QStringList preferred = order();
    int best = -1;
    // Sources outside the list rank 5, one past the last listed, and the start value 6 lets even
    // those win over nothing. With an unlisted source first and 千家诗 second, the ranks are 5 and 2,
    // so index 1 is returned. On equal ranks the earlier text stays.
    qsizetype bestRank = preferred.size() + 1;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).text.trimmed().isEmpty())
            continue;
        const qsizetype at = preferred.indexOf(texts.at(i).source);
        const qsizetype rank = at < 0 ? preferred.size() : at;
        if (rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

QString BaseText::basis(const QString &source)
{
    return tr("据《%1》").arg(source);
}

QString BaseText::corpusName()
{
    return tr("全集本");
}

bool BaseText::sameText(const QString &a, const QString &b)
{
    return bare(a) == bare(b);
}

QString BaseText::name(Choice choice)
{
    return choice == Choice::Anthology ? QStringLiteral("anthology") : QStringLiteral("corpus");
}

BaseText::Choice BaseText::fromName(const QString &name)
{
    return name.trimmed() == QLatin1String("anthology") ? Choice::Anthology : Choice::Corpus;
}
