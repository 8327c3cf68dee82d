#pragma once

#include "prosody/Tone.h"

#include <QList>
#include <QString>

// A poem's own tonal pattern (the package's `strains`), as the importer keeps it: the
// memo's last block, opened by the label "平仄：", one line of the pattern per line. In
// it 平 is level, 仄 oblique, ○ and 通 both, ？ unknown; ， and 。 end a clause.
class Strains
{
public:
    static QString label() { return QStringLiteral("平仄："); }
    // The pattern in the notes, without its label; empty when they hold none.
    static QString fromNotes(const QString &notes);
    // The line of the notes (from 0) that opens the block, which runs to their end; -1
    // when they hold none. A page that marks the tones hides these lines.
    static int firstLine(const QString &notes);
    // The tones of each clause of a pattern.
    static QList<QList<Tone>> clauses(const QString &strains);
};
