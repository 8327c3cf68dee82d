#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class DrawnText;

// The map from a PDF's glyphs back to its text (each font's ToUnicode CMap), written anew
// from the text that was drawn. Qt 6.4 writes it from the font's own character map, glyph
// by glyph: where a face gives one glyph to two characters it names the later one (月 read
// as the Kangxi radical ⽉, 水 as ⽔), and it leaves out every character beyond the Basic
// Multilingual Plane (𦬕). Qt numbers each font's glyphs in the order of their first use,
// from 1 (0 is the missing glyph), so the drawn text, face by face in the order drawn,
// says what each number stands for.
//
// A map is replaced only where the drawn text accounts for it: every entry Qt wrote must
// be the same glyph as the drawn character at its number. Else, and for any PDF that is
// not laid out as Qt writes it, the map stays as it was.
class PdfTextMap
{
public:
    static QByteArray mend(const QByteArray &pdf, const DrawnText &drawn);

    // The entries of a ToUnicode CMap: glyph number to text.
    static QMap<int, QString> entries(const QByteArray &cmap);
    static QByteArray cmap(const QMap<int, QString> &entries);
    // A face's PostScript name, as PDF names its fonts ("NotoSerifCJKsc-Regular").
    static QByteArray postScriptName(const QByteArray &nameTable);
};
