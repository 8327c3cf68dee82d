#include "print/PoemSheets.h"

#include "page/DrawnText.h"
#include "page/NotesFormat.h"
#include "page/PagePainter.h"
#include "page/PoemLayout.h"
#include "page/VerticalLayout.h"
#include "print/HandoutOptions.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

// A font in pixels of 1/96 inch: what the page measures with is then what is drawn, at
// any resolution of the device.
QFont inPixels(QFont font)
{
    // 12 pt becomes 16 pixels. A font already set in pixels has a point size of -1 and passes
    // unchanged.
    if (font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 96 / 72))));
    return font;
}

// A sheet's room in pixels of 1/96 inch, above its foot, and the device's pixels to one.
struct Room
{
    double width = 0;
    double height = 0;
    double scaleX = 1;
    double scaleY = 1;
};

Room roomOn(QPagedPaintDevice *pages, const QFont &footerFont)
{
    Room room;
    room.scaleX = pages->logicalDpiX() / 96.0;
    room.scaleY = pages->logicalDpiY() / 96.0;
    room.width = pages->width() / room.scaleX;
    room.height = pages->height() / room.scaleX - QFontMetricsF(footerFont).height() * 2;
    return room;
}

// One sheet after another, the cursor on the current one. Without a device the sheets
// are only counted: what is painted goes to a picture that is thrown away.
class Sheets
{
public:
    Sheets(QPagedPaintDevice *pages, QPainter &pagePainter, const QFont &footerFont,
           DrawnText *drawn, const Room &room)
        : device(pages), painter(pagePainter), footFont(footerFont), record(drawn)
    {
        scale = room.scaleX;
        width = room.width;
        height = room.height;
        if (pages)
            pagePainter.scale(room.scaleX, room.scaleY);
    }
    void next()
    {
        footer();
        if (device)
            device->newPage();
        ++number;
        y = 0;
    }
    void finish() { footer(); }

    QPagedPaintDevice *device;
    QPainter &painter;
    QFont footFont;
    DrawnText *record;
    double scale = 1;
    double width = 0;
    double height = 0;
    double y = 0;
    int number = 1;

private:
    void footer()
    {
        const QString text = PoemSheets::tr("第 %1 页").arg(number);
        const QFontMetricsF m(footFont);
        painter.setFont(footFont);
        painter.setPen(Qt::black);
        // Placed in sheet coordinates, so a caller must have undone its own translation by now.
        painter.drawText(
            QPointF((width - m.horizontalAdvance(text)) / 2, height + m.height() * 1.5), text);
        if (record)
            record->add(footFont, text);
    }
};

void paintAcross(Sheets &sheets, PagePainter &page, const PoemSheets::Poem &poem,
                 const PageStyle &style)
{
    const double margin = style.margin;
    sheets.y = page.paintHeader(PoemLayout::header(poem.title, QString(), poem.byLine), style.font,
                                sheets.width, margin);
    const PoemLayout laid = PoemLayout::lay(poem.text, sheets.width, style);
    const QFontMetricsF m(laid.font());
    QList<QRectF> marks;
    for (const SearchText::Span &span : poem.marks)
        marks += laid.boxes(span.start, span.length);
    // Rows down the sheets: `shift` is where the current sheet's part of the layout begins.
    double shift = -sheets.y;
    double first = -1;
    const auto flush = [&](double from, double to) {
        sheets.painter.save();
        sheets.painter.translate(0, -shift);
        const QRectF band(0, from, sheets.width, to - from);
        page.paintRows(laid, marks, band);
        page.paintTones(laid, poem.tones, band);
        page.paintPinyin(laid, poem.pinyin, band);
        sheets.painter.restore();
    };
    for (const PoemLayout::Row &row : laid.rows()) {
        // A row's pinyin stands over it, on its sheet.
        const double top = row.baseline.y() - m.ascent()
            - (laid.pinyinRoom() ? m.height() * PinyinStyle::share : 0);
        const double bottom = row.baseline.y() + m.descent() + m.height() * 0.4;
        if (first < 0)
            first = row.baseline.y();
        if (bottom - shift > sheets.height) {
            flush(first, row.baseline.y());
            sheets.next();
            shift = top - margin;
            first = row.baseline.y();
        }
        sheets.y = bottom - shift;
    }
    if (first >= 0)
        flush(first, laid.size().height() + 1);
}

void paintDown(Sheets &sheets, PagePainter &page, const PoemSheets::Poem &poem,
               const PageStyle &style)
{
    const VerticalLayout laid = VerticalLayout::lay(poem.title, poem.byLine, poem.text,
                                                    QSizeF(sheets.width, sheets.height), style);
    QList<QRectF> marks;
    for (const SearchText::Span &span : poem.marks)
        marks += laid.boxes(span.start, span.length);
    const QList<double> edges = laid.sheetEdges(sheets.width);
    // Tiers as high as the columns reach, as many as the sheet holds one under another.
    const double tier = std::max(1.0, laid.usedHeight());
    const int perSheet = std::max(1, int(sheets.height / tier));
    int row = 0;
    for (int k = 0; k < edges.size(); ++k) {
        row = k % perSheet;
        if (k > 0 && row == 0)
            sheets.next();
        const double left = k + 1 < edges.size() ? edges[k + 1] : 0;
        const QRectF part(left, 0, edges[k] - left, laid.size().height());
        sheets.painter.save();
        sheets.painter.translate(sheets.width - edges[k], row * tier);
        page.paintColumns(laid, marks, part);
        page.paintTones(laid, poem.tones, part);
        page.paintPinyin(laid, poem.pinyin, part);
        sheets.painter.restore();
    }
    sheets.y = row * tier + laid.usedHeight();
}

// A text under the poem, line by line down the sheets.
void paintText(Sheets &sheets, const QString &text, const QFont &font, bool notes, double margin)
{
    if (text.trimmed().isEmpty())
        return;
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPlainText(text);
    if (notes)
        NotesFormat::apply(&document, font);
    document.setTextWidth(sheets.width - 2 * margin);
    // A gap of a line before it.
    sheets.y += QFontMetricsF(font).height();
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    double shift = -sheets.y;
    sheets.painter.setPen(Qt::black);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF area = layout->blockBoundingRect(block);
        QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = area.top() + line.y();
            // Tested line by line, so a long paragraph can break between sheets.
            if (top + line.height() - shift > sheets.height) {
                sheets.next();
                shift = top - margin;
            }
            // A line adds its own position within the block when drawn, so the block's origin is
            // passed, not the line's.
            line.draw(&sheets.painter, QPointF(margin + area.left(), area.top() - shift));
            sheets.y = top + line.height() - shift;
            if (!sheets.record)
                continue;
            // What the line drew, fragment by fragment, in each fragment's font.
            const int from = block.position() + line.textStart();
            const int to = from + line.textLength();
            for (auto f = block.begin(); !f.atEnd(); ++f) {
                const QTextFragment fragment = f.fragment();
                // The part of the fragment on this line: a line over 10 to 30 and a fragment over
                // 20 to 45 share 20 to 30, the fragment's first ten units.
                const int a = std::max(from, fragment.position());
                const int b = std::min(to, fragment.position() + fragment.length());
                if (a >= b)
                    continue;
                const QFont used = fragment.charFormat().font().resolve(font);
                sheets.record->add(used, fragment.text().mid(a - fragment.position(), b - a));
            }
        }
    }
}

// The page numbers' font: the notes' at their full size, on every sheet alike.
QFont footFontOf(const PoemSheets::Poem &poem)
{
    QFont footFont = inPixels(poem.notesFont);
    footFont.setPixelSize(std::max(8, int(footFont.pixelSize() * 0.8)));
    return footFont;
}

// Everything on the sheets at `scale` of its size; the number of sheets.
int paintAll(Sheets &sheets, const PoemSheets::Poem &poem, double scale)
{
    PageStyle style = poem.style;
    style.font = inPixels(PageStyle::scaled(style.font, scale));
    // The text's own shrink to fit keeps to the floor of the size as given.
    if (scale < 1)
        style.minScale = std::min(1.0, style.minScale / scale);
    const QFont notesFont = inPixels(PageStyle::scaled(poem.notesFont, scale));
    PagePainter::Colours colours;
    PagePainter page(sheets.painter, colours, sheets.record);
    if (poem.vertical)
        paintDown(sheets, page, poem, style);
    else
        paintAcross(sheets, page, poem, style);
    paintText(sheets, poem.notes, notesFont, true, 0);
    paintText(sheets, poem.biography, notesFont, false, 0);
    sheets.finish();
    return sheets.number;
}

} // namespace

double PoemSheets::scaleOn(QPagedPaintDevice *device, const Poem &poem)
{
    if (!poem.onePage)
        return 1;
    const QFont footFont = footFontOf(poem);
    const Room room = roomOn(device, footFont);
    const auto count = [&](double scale) {
        QPicture counted;
        QPainter painter(&counted);
        Sheets sheets(nullptr, painter, footFont, nullptr, room);
        return paintAll(sheets, poem, scale);
    };
    const auto fits = [&](double scale) { return count(scale) == 1; };
    const double least = HandoutOptions::minOnePageScale;
    const int full = count(1);
    if (full == 1)
        return 1;
    // At 70 % a text takes at least about half its height (0.7 × 0.7 where lines rewrap),
    // so more than three sheets at full size never come down to one.
    if (full > 3 || !fits(least))
        return 1;
    // The largest size that fits, halving the range: the sheets do not grow smoothly with
    // the size (a line breaks, a tier drops to the next sheet).
    double low = least;
    double high = 1;
    while (high - low > 0.01) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

int PoemSheets::paint(QPagedPaintDevice *device, const Poem &poem, DrawnText *record)
{
    const double scale = scaleOn(device, poem);
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont footFont = footFontOf(poem);
    Sheets sheets(device, painter, footFont, record, roomOn(device, footFont));
    const int count = paintAll(sheets, poem, scale);
    painter.end();
    return count;
}
