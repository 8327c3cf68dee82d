#pragma once

#include <QString>

// One occurrence in context: up to contextLength characters of its line before and after
// the word, as stored, and where it is.
struct KwicRow
{
    static constexpr int contextLength = 12;

    int id = 0;
    // Which place of the word in the poem's text it is (from 0, overlapping ones counted).
    int ordinal = 0;
    QString before;
    QString word;
    QString after;
    QString poet;
    QString dynasty;
    QString title;
};
