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
        QString corpus; // as the reader is told where it comes from
        // SourcePoem::anthologyPlaces.
        QList<QPair<QString, int>> anthologyPlaces;
    };
    // A poem carried more than once (重出), by its index in `poems`: its group, the place of
    // its title and poet among the group's (poems of one title and poet share one), and
    // how many poems of the group stand under another.
    struct Repeat
    {
        qsizetype poem = 0;
        int group = 0;
        int entry = 0;
        int others = 0;
    };
    struct Poet
    {
        QString dynastyno;
        QString poetno;
        QString content;
    };

    QList<Poem> poems;
    QList<Poet> poets; // biographies, the template row included
    QList<Repeat> repeats; // in poem order
    int poetCount = 0; // poets in the catalogue
    int memoCount = 0;
    int anthologyTextCount = 0;
    int mergedSongPoets = 0;
};
