#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The characters that rhyme in each group in the collection, commonest first
// (prosody/data/rhyme-shares.tsv, which scripts/form-shares counts): the 平水韵 groups and
// the 14 韵 of 中华新韵 at the rhymes of the 诗 of 唐 and 宋, the 部 of 词林正韵 at the rhymes
// of the 词 of 宋. Characters as the texts write them (the 诗 in traditional, the 词 in
// simplified script).
class RhymeShares
{
public:
    // The committed table, read once.
    static const RhymeShares &standard();
    // Reads lines of `book TAB group TAB character TAB count`, a group's characters in
    // falling count; # comments.
    explicit RhymeShares(const QString &tsv);

    // The `n` commonest rhymes of the group (上平一东, 第一部, 一麻); fewer when the group has
    // fewer, none for a group not in the table.
    QStringList commonest(const QString &group, int n) const;
    // How often the character rhymes in the group; 0 when not listed.
    int count(const QString &group, const QString &character) const;

private:
    struct Entry
    {
        QString character;
        int count = 0;
    };
    QHash<QString, QList<Entry>> groups;
};
