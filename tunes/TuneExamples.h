#pragma once

#include "poem/PoemKey.h"

#include <QHash>
#include <QList>
#include <QString>

class TuneTable;

// The 词 of each tune in the collection, for the tune's page: each with the form it has
// (-1: none of its tune's), the better-known first (text/Prominence, from the memo the
// import wrote), then by running number. Read all at once, by one statement through
// Sql::run, at the first that is asked for: a scan of the 宋 poems' memos costs the same for
// one tune as for all.
class TuneExamples
{
public:
    struct Example
    {
        int id = 0;
        PoemKey key;
        QString poet;
        QString title;
        QString firstLine;
        int prominence = 0;
        int form = -1;
    };
    explicit TuneExamples(const TuneTable &table);

    // The 词 of a tune (its index in the table), read first when they are not yet.
    QList<Example> of(int tune);
    // Whether they were read, and the server answered.
    bool loaded() const { return done; }
    // Better-known first, then by running number.
    static void order(QList<Example> &examples);

private:
    void load();

    const TuneTable &table;
    QHash<int, QList<Example>> byTune;
    bool done = false;
};
