#pragma once

#include <QString>

// The three codes that name one poem in every table.
struct PoemKey
{
    QString dynastyNo;
    QString poetNo;
    QString poemNo;

    bool operator==(const PoemKey &o) const
    {
        return dynastyNo == o.dynastyNo && poetNo == o.poetNo && poemNo == o.poemNo;
    }
};
