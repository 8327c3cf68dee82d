#pragma once

#include "page/PageStyle.h"
#include "pinyin/PinyinChoice.h"
#include "prosody/CharMark.h"
#include "text/SearchText.h"

#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QString>

class DrawnText;
class QPagedPaintDevice;

// The poem on paper, on any paged device (a printer, a PDF): the page as shown, across or
// down, its searched words and tone marks as given, then the notes and the biography, each
// sheet numbered at its foot. Down the page, the columns fill the sheet's height in tiers
// (栏), each as wide as the sheet and read from its right edge, the next tier under it; a
// poem of more tiers than a sheet holds goes on on the next. Asked for one sheet, all of
// it is set smaller until it fits, down to HandoutOptions::minOnePageScale of its size;
// what will not fit even then is set at its size on as many sheets as it takes.
// Everything is set in pixels of 1/96 inch and scaled to the device.
class PoemSheets
{
    Q_DECLARE_TR_FUNCTIONS(PoemSheets)

public:
    struct Poem
    {
        QString title;
        QString byLine;
        QString text;
        QString notes;
        QString biography;
        // The page's style as on the screen; the notes in `notesFont`.
        PageStyle style;
        QFont notesFont;
        bool vertical = false;
        QList<SearchText::Span> marks;
        QList<CharMark> tones;
        // On one sheet, smaller where it must be.
        bool onePage = false;
        // The pinyin over the characters; none: none drawn, and the PDF's text is the poem's.
        QList<PinyinChoice> pinyin;
    };

    // Paints every sheet; the number of sheets, 0 when the device could not be painted
    // on. What was drawn goes to `record` when one is given.
    static int paint(QPagedPaintDevice *device, const Poem &poem, DrawnText *record = nullptr);
    // The share of its size the poem is set at on the device: 1, or for one sheet the
    // largest that fits (to about 1 %) when one does.
    static double scaleOn(QPagedPaintDevice *device, const Poem &poem);
};
