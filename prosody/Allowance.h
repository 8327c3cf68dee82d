#pragma once

#include <QCoreApplication>
#include <QString>

// A licence the form allows and the check names: a first clause rhyming in a neighbouring
// group (邻韵), or 平平仄平仄 in place of 平平平仄仄.
struct Allowance
{
    Q_DECLARE_TR_FUNCTIONS(Allowance)

public:
    enum Kind { NeighbourRhyme, SwappedClause };
    Kind kind = NeighbourRhyme;
    int clause = 0; // from 1
    QString group; // NeighbourRhyme: the neighbouring group the first clause rhymes in

    QString text() const;
    bool operator==(const Allowance &o) const
    {
        return kind == o.kind && clause == o.clause && group == o.group;
    }
};
