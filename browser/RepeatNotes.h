#pragma once

#include "poem/RepeatedPoem.h"

#include <QCoreApplication>
#include <QString>

// The notes pane's list of the poems with the same text under another title or poet (重出),
// after the notes and the anthologies' texts: each with its title as a link, its poet and
// the corpus it comes from. All texts come as shown (in the display script); the result is
// rich text, empty for no poems.
class RepeatNotes
{
    Q_DECLARE_TR_FUNCTIONS(RepeatNotes)

public:
    static QString html(const RepeatedPoems &poems);
    // The link of a poem of the list, and the running number a link names (0 for one
    // that is not of the list).
    static QString link(int id);
    static int idOf(const QString &link);
};
