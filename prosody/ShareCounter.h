#pragma once

#include "prosody/FormShares.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// Counts the collection's poems into the rows of FormShares and RhymeShares, as
// scripts/form-shares runs it (lumo-form-shares).
//
// A 诗 is checked by 平水韵 with the committed readings and no tonal pattern of its own.
// One that the check calls regular (合律, 合律（…）) counts for its form, pattern and rhyme
// tone, and at each slot for the tone of the character there when its readings give one
// (a two-reading character counts for neither). Its rhymes count in the poem's group; a
// rhyme of free verse, or of a 古绝 or 古体, only when its readings give it a single group.
// The 诗 is checked again by 中华新韵 for the rhymes of its 14 韵, in the same way. A 词's
// rhymes come from the tune check, each in its 部 of 词林正韵 (addRhyme).
class ShareCounter
{
public:
    void addShi(const QString &text);
    void addRhyme(const QString &book, const QString &group, char32_t character);

    // The rows of the tables, without their headers: each slot of each form, pattern and
    // rhyme tone in order; each group's characters in the books' order, at most `perGroup`
    // of them, commonest first (a tie in the characters' order).
    QString formRows() const;
    QString rhymeRows(int perGroup) const;

    int shiCount() const { return poems; }
    int regularCount() const { return regular; }

private:
    void addRhymes(const QString &book, const QString &text, bool xinyun);

    struct Form
    {
        int poems = 0;
        QList<FormShares::Slot> counts; // slot by slot, in the text's order
    };
    QMap<QString, Form> forms; // "七律\t仄起首句入韵\t平", in order
    QHash<QString, QHash<QString, QHash<char32_t, int>>> rhymes; // book, group, character
    int poems = 0;
    int regular = 0;
};
