#pragma once

#include "poem/AnthologyText.h"

#include <QList>
#include <QPair>
#include <QString>

// The rows of the reading tables, in code order (and so in id order).
struct ImportData
{
    struct Poem
    {
        int id = 0;
        QString dynastyno;
        QString dynasty;
        QString poetno;
        QString poet;
        QString poemno;
        QString caption;
        QString content;
        QString memo;
        AnthologyTexts anthologyTexts;
        // SourcePoem::anthologyPlaces.
        QList<QPair<QString, int>> anthologyPlaces;
    };
    struct Poet
    {
        QString dynastyno;
        QString poetno;
        QString content;
    };

    QList<Poem> poems;
    QList<Poet> poets; // biographies, the template row included
    int poetCount = 0; // poets in the catalogue
    int memoCount = 0;
    int anthologyTextCount = 0;
    int mergedSongPoets = 0;
};
