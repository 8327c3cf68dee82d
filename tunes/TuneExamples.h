#pragma once

#include "poem/PoemKey.h"

#include <QList>
#include <QString>

class TuneTable;
struct Tune;

// The 词 of one tune in the collection, for the tune's page: each with the form it has
// (-1: none of the tune's), the better-known first (text/Prominence, from the memo the
// import wrote), then by running number. One statement through Sql::run.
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
    static QList<Example> of(const Tune &tune, const TuneTable &table);
    // Better-known first, then by running number.
    static void order(QList<Example> &examples);
};
