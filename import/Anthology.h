#pragma once

#include "import/SourcePoem.h"

#include <QList>
#include <QString>
#include <QStringList>

// An anthology (唐诗三百首, 千家诗, ...). Its poems are looked up in the corpora: a poem
// found there gets the anthology's tag in its memo, and the anthology's own text when it
// differs; a poem found nowhere is loaded as a poem of its own.
struct Anthology
{
    struct Entry
    {
        QString source; // the file's name for the reader: 唐诗三百首（蒙学本）
        QString era; // the dynasty that 千家诗 writes before the author: 唐 of （唐）
        QString author;
        QString title;
        QString firstLine;
        QString content; // the paragraphs joined and cleaned, as a corpus text is
        QStringList tags;
        QString prologue;
    };

    // A poem that no corpus holds, with the dynasty it goes under.
    struct Loose
    {
        QString dynastyno;
        QString dynasty;
        SourcePoem poem;
    };

    QString tag;
    QStringList groups; // the corpora its poems are looked up in
    QList<Entry> entries;
    int matched = 0;
    int loaded = 0; // poems of its own: found in no corpus
};
