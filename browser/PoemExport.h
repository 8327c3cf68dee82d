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
    // Writes the file; an empty string on success, else the reason.
    static QString write(const QString &fileName, const QString &text);
};
