#pragma once

#include "prosody/Allowance.h"
#include "prosody/Departure.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the check of regulated verse found: whether it applies (a 诗 of 4 or 8 clauses of
// 5 or 7 characters), the form (五言绝句, 七言律诗…) and the pattern that fits best (平起 or 仄起,
// 首句入韵 or 不入韵), the poem's rhyme group, the departures at their places and the
// licences taken.
struct FormCheck
{
    Q_DECLARE_TR_FUNCTIONS(FormCheck)

public:
    bool applies = false;
    QString form;
    QString pattern;
    QString group;
    QList<Departure> departures;
    QList<Allowance> allowances;

    bool regular() const { return applies && departures.isEmpty(); }
    // "合律" (with the licences named), or "不合近体格律：" and the departures; empty when
    // the check does not apply.
    QString text() const;
};
