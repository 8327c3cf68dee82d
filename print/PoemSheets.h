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
// down (a poem down the page of more columns than a sheet holds goes on on the next
// sheet, from its right edge), its searched words and tone marks as on the screen, then
// the notes and the biography, each sheet numbered at its foot. Everything is set in
// pixels of 1/96 inch and scaled to the device.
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
        // The pinyin over the characters; none: none drawn, and the PDF's text is the poem's.
        QList<PinyinChoice> pinyin;
    };

    // Paints every sheet; the number of sheets, 0 when the device could not be painted
    // on. What was drawn goes to `record` when one is given.
    static int paint(QPagedPaintDevice *device, const Poem &poem, DrawnText *record = nullptr);
};
