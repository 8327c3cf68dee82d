#pragma once

#include "poem/PoemKey.h"

#include <QList>
#include <QString>

// Another poem of the collection with the same text as the one on show, under another
// title or poet (重出): its running number and key, its title, poet and dynasty as
// stored, and the corpus it comes from (全唐诗, 全宋诗, 宋词, ...).
struct RepeatedPoem
{
    int id = 0;
    PoemKey key;
    QString title;
    QString poet;
    QString dynasty;
    QString corpus;

    bool operator==(const RepeatedPoem &o) const
    {
        return id == o.id && key == o.key && title == o.title && poet == o.poet
            && dynasty == o.dynasty && corpus == o.corpus;
    }
};

using RepeatedPoems = QList<RepeatedPoem>;
