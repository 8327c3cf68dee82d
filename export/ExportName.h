#pragma once

#include <QCoreApplication>
#include <QString>

// What a save dialog proposes: a file name made from what is saved (a poem's title, a
// word of the concordance), and the folder it opens in.
class ExportName
{
    Q_DECLARE_TR_FUNCTIONS(ExportName)

public:
    // The title with ".txt": every character that a file name on Linux or Windows cannot
    // hold (/ \ : * ? " < > |, control characters) becomes "_", white space at the ends
    // and dots at the start go, and a long title is cut so that the name stays well
    // under the 255 bytes a file system allows. An empty title gives "作品.txt".
    static QString suggest(const QString &title);
    // The same name with another suffix ("pdf", "csv"), given without its dot.
    static QString suggest(const QString &title, const QString &suffix);
    // The folder last used while it exists, else the documents folder (else home).
    static QString startFolder(const QString &lastUsed);

    // Characters of the title kept at most: 80 Han characters are 240 bytes in UTF-8.
    static constexpr int maxTitleLength = 80;
};
