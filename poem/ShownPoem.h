#pragma once

#include "poem/AnthologyText.h"
#include "poem/PoemKey.h"

#include <QString>
#include <QStringList>

// The poem on show, as stored: what a page, a print or a concordance draws from.
struct ShownPoem
{
    PoemKey key;
    QString title;
    QString poet;
    QString dynasty;
    QString text;
    QString notes;
    QString biography;
    // The anthologies' own texts where they differ from `text`.
    AnthologyTexts anthologies;
    // The words of a search to mark in the text; empty when none are.
    QStringList marks;
};
