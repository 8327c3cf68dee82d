#pragma once

#include "print/HandoutOptions.h"

#include <QString>

// The notes a handout prints: the poem's stored notes with only the sections chosen
// (HandoutOptions), line for line as stored. A section runs from the line its label opens
// (NotesFormat::labels) to the next label; lines before the first label, and the sections
// that no option names (章节, 词牌, 来源), always go with the notes. The 平仄 block goes
// only where `strains` says so: the page's tone marks say the same.
class HandoutNotes
{
public:
    static QString of(const QString &notes, const HandoutOptions &options, bool strains);
};
