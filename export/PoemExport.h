#pragma once

#include <QCoreApplication>
#include <QString>

// What the export writes: the three panes' plain texts joined by line feeds, as a GB18030
// file without byte-order mark.
class PoemExport
{
    Q_DECLARE_TR_FUNCTIONS(PoemExport)

public:
    static QString compose(const QString &poem, const QString &memo, const QString &biography);
    // Writes the whole text, or leaves an existing file as it was and gives the reason; an
    // empty string on success. In a folder that takes no new file, a writable file is
    // overwritten in place: a failure there can leave it cut short, and is still reported.
    static QString write(const QString &fileName, const QString &text);
};
