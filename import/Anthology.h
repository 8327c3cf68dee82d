#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An anthology (唐诗三百首, 千家诗, ...): not loaded as poems, since its poems are in the
// corpora already; its membership becomes a tag in the memo of the matching corpus poem.
struct Anthology
{
    struct Entry
    {
        QString author;
        QString title;
        QString firstLine;
        QStringList tags;
        QString prologue;
    };

    QString tag;
    QStringList groups; // the corpora its poems are looked up in
    QList<Entry> entries;
    int matched = 0;
};
