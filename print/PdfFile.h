#pragma once

#include "print/PoemSheets.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class DrawnText;

// The poem's sheets as a PDF on A4, its fonts embedded and its text map written from the
// text drawn (PdfTextMap), so that the PDF's text reads as the poem.
class PdfFile
{
    Q_DECLARE_TR_FUNCTIONS(PdfFile)

public:
    // The whole PDF; empty when it could not be made.
    static QByteArray make(const PoemSheets::Poem &poem);
    // Writes it whole, or leaves an existing file as it was and gives the reason; an empty
    // string on success.
    static QString write(const QString &fileName, const PoemSheets::Poem &poem);
    // Where a printer printing to fileName is to write instead: a new file beside it (in
    // the temporary folder when its folder takes none). Qt's printer writes in place and
    // says nothing of a failed write, so the old file is kept until mendFile() puts a
    // whole one there. Empty when no such file could be made.
    static QString printTarget(const QString &fileName);
    // The PDF a printer wrote to `printed` (printTarget()), given the text map of what was
    // drawn on it, put in place as fileName whole; `printed` is removed. A PDF cut short
    // (a full disk) leaves fileName as it was. An empty string on success, else the reason.
    static QString mendFile(const QString &printed, const QString &fileName,
                            const DrawnText &drawn);
};
