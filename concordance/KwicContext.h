#pragma once

#include <QString>

// What stands around one occurrence of a word in a text, within its line: up to
// KwicRow::contextLength characters (code points) before and after. Of the normalized text
// for the sorts, which compare it by code point; of the stored text for the rows shown.
class KwicContext
{
public:
    struct Parts
    {
        QString before;
        QString word;
        QString after;
    };
    // The occurrence at [start, start + length) of the text.
    static Parts around(const QString &text, int start, int length);
    // The text after it, and the text before it read backwards (the nearest first), of the
    // normalized text: the sorts' keys.
    static QString afterKey(const QString &normalized, int start, int length);
    static QString beforeKey(const QString &normalized, int start);
    // The stored parts of the occurrence of `word` (normalized) that is the ordinal-th (from
    // 0, overlapping ones counted) in the stored text's normalized form; empty parts when the
    // text holds fewer.
    static Parts ofOrdinal(const QString &stored, const QString &word, int ordinal);
};
