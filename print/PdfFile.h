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
    // A PDF that Qt wrote elsewhere (a printer printing to a file) given the text map of
    // what was drawn on it, and written again whole; an empty string on success.
    static QString mendFile(const QString &fileName, const DrawnText &drawn);
};
