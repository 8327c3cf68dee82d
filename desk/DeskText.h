#pragma once

#include "prosody/ToneTable.h"
#include "text/Clause.h"

#include <QList>
#include <QString>

// A text as the reader types it at the desk. A clause ends at punctuation or at a line
// break, so that a poem typed one clause a line without any punctuation is read as typed;
// otherwise it is read as a stored text is (PoemText), in either script, its characters
// that are not Han shown and left unmarked. What is read keeps the typed text's places:
// only the line ends of other systems become '\n', one unit for one. A long paste is read
// up to `limit` units, cut after the last line or clause that ends within them.
class DeskText
{
public:
    // Units of a text read at most: more than any 词 or 律诗, as much as a long 古体.
    static constexpr int limit = 2000;

    explicit DeskText(const QString &typed, int limit = DeskText::limit);

    QString typed() const { return as; }
    // What the checks read, as long as the part read.
    QString text() const { return read; }
    // The same, each clause end a run end: the runs a 词 is checked by (TuneRuns ends a run
    // at ，。；？！ alone; the reader may end one at ：, ．, … too). 、 still ends none, as
    // editors use it for 领字 and 逗, and brackets and quotes end none.
    QString runText() const { return runs; }
    // Whether the text was longer than the limit and read only in part.
    bool stopped() const { return cut; }

    // The clauses of the part read, each with its Han characters and their places.
    const QList<Clause> &clauses() const { return han; }
    QList<int> sizes() const;
    int hanCount() const;
    ToneTable::Script script() const;

private:
    QString as;
    QString read;
    QString runs;
    bool cut = false;
    QList<Clause> han;
};
