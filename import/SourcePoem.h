#pragma once

#include "poem/AnthologyText.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One poem as the package holds it, before codes are given out.
struct SourcePoem
{
    QString author;
    QString title; // cleaned already
    QString content; // paragraphs joined and cleaned already
    QString firstLine; // first paragraph as found, for matching anthologies
    QString sourceId; // the package's id, joins strains
    QString rhythmic; // 词牌
    QString chapter; // 诗经's chapter·section, 楚辞's section
    QString corpus; // where it comes from, as the reader is told: 全唐诗, 宋词, 千家诗
    QStringList notes;
    QStringList tags;
    // Filled by the anthology matching.
    QStringList anthologies;
    QString prologue;
    // The anthologies' own texts that differ from this one, in the order they were found.
    AnthologyTexts anthologyTexts;
    // Where each anthology file lists the poem: its name for the reader (the source) and
    // the place in the file, from 0; the 选本 menu lists them in that order.
    QList<QPair<QString, int>> anthologyPlaces;
};
