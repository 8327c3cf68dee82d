#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one normalization that search compares with, the same for the stored texts, the
// query, the list filter, the plain scan and the marks of found words: OpenCC's
// traditional-to-simplified conversion, then Unicode NFKC (which folds full-width forms),
// then the variant characters' fold (text/VariantFold), so that 春風 finds 春风, ＡＢ finds
// AB and 萬逕 finds 万径.
class SearchText
{
public:
    static QString normalize(const QString &text);
    // normalize() without the variant fold: t2s and NFKC only. For comparing two editions
    // of a text where a variant character is a difference to show (the anthology texts'
    // differences, the matching of anthology poems, the lining-up the fold's table comes
    // from).
    static QString unfolded(const QString &text);
    // What normalize() is, as the search index records it: an index built under another
    // version holds its texts differently from what a query is turned into now.
    static QString version();
    // normalize() of each text, for a long list at once: the texts are converted in a few
    // pieces on all cores, since OpenCC takes about a microsecond a character.
    static QStringList normalizeAll(const QStringList &texts);
    // unfolded() of each text, as normalizeAll() does it.
    static QStringList unfoldedAll(const QStringList &texts);

    // The query's words, normalized: white space and every character of Unicode general
    // category Z (separators), P (punctuation) or Cc (controls) separates words; every other character
    // is part of a word and stands for itself.
    static QStringList words(const QString &query);
    // A text (normalized already) with every character that words() takes as a separator
    // taken out: what a title is compared by when it must equal the query.
    static QString bare(const QString &text);

    // Where words (normalized) occur in a text as it is shown: start and length in the
    // text, found in its normalized form, in order of start.
    struct Span
    {
        int start = 0;
        int length = 0;
        bool operator==(const Span &o) const { return start == o.start && length == o.length; }
    };
    static QList<Span> find(const QString &text, const QStringList &words);
    // The one place of a word (normalized) that is the ordinal-th, from 0, in the text's
    // normalized form, overlapping places counted (the second 人人 of 人人人 starts at 1);
    // none when the text holds fewer.
    static QList<Span> findOccurrence(const QString &text, const QString &word, int ordinal);

    // A text normalized, with where each of its units comes from in the text: `from` and
    // `to` are empty while normalizing kept the length (one character for one, nearly
    // always); otherwise the text is normalized character by character, which may differ
    // from the whole text's conversion only where OpenCC would convert a phrase.
    struct Mapped
    {
        QString normalized;
        QList<int> from, to;
        // The span in the text of the normalized units [start, start + length).
        Span span(qsizetype start, qsizetype length) const;
    };
    static Mapped mapped(const QString &text);

    // False when OpenCC's t2s data cannot be loaded (or fails on a text); normalize() then
    // applies NFKC alone, which would miss what the index holds folded.
    static bool isAvailable();
    // OpenCC's reason when it is not available.
    static QString unavailableReason();
};
