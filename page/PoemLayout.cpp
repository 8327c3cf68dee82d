#include "page/PoemLayout.h"

#include "page/FitScale.h"
#include "page/PinyinStyle.h"
#include "prosody/VerseChecker.h"
#include "text/PoemText.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <memory>

namespace {

// The advance of each character of a font, each measured once. Kept from one layout to
// the next (the GUI thread's alone): a page is laid out again at every width and every
// poem shown, mostly in characters measured before.
class Advances
{
public:
    explicit Advances(const QFont &font) : metrics(font), known(cache(font)) { }

    double of(QStringView text, int at, int *units)
    {
        const QChar c = text[at];
        *units =
            (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) ? 2 : 1;
        const char32_t key = *units == 2 ? QChar::surrogateToUcs4(c, text[at + 1]) : c.unicode();
        auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
        const double w = metrics.horizontalAdvance(text.mid(at, *units).toString());
        known.insert(key, w);
        return w;
    }

    double width(QStringView text)
    {
        double w = 0;
        for (int i = 0, units = 1; i < text.size(); i += units)
            w += of(text, i, &units);
        return w;
    }

    const QFontMetricsF metrics;

private:
    static QHash<char32_t, double> &cache(const QFont &font)
    {
        static QHash<QString, QHash<char32_t, double>> fonts;
        // A few fonts (the zoom steps, the scripts) of a few thousand characters each.
        if (fonts.size() > 32)
            fonts.clear();
        return fonts[font.key()];
    }

    QHash<char32_t, double> &known;
};

// A line cut at the places it may break: the widths of its pieces.
struct Pieces
{
    QList<int> starts;
    QList<double> widths;
    double total = 0;
};

// The starts of a line's pieces: 0 and where it may break.
QList<int> startsOf(const QString &line)
{
    return QList<int>{0} + PoemText::breaks(line);
}

Pieces piecesOf(const QString &line, const QList<int> &starts, Advances &advances)
{
    Pieces p;
    p.starts = starts;
    for (int k = 0; k < p.starts.size(); ++k) {
        const int end = k + 1 < p.starts.size() ? p.starts[k + 1] : int(line.size());
        p.widths << advances.width(QStringView(line).mid(p.starts[k], end - p.starts[k]));
        p.total += p.widths.last();
    }
    return p;
}

} // namespace

QStringList PoemLayout::header(const QString &title, const QString &dynasty, const QString &poet)
{
    QStringList lines;
    if (!title.isEmpty())
        lines << title;
    QString by = poet;
    if (!dynasty.isEmpty())
        by.prepend(QStringLiteral("〔") + dynasty + QStringLiteral("〕"));
    if (!by.isEmpty())
        lines << by;
    return lines;
}

PoemLayout PoemLayout::lay(const QString &text, double width, const PageStyle &style)
{
    PoemLayout layout;
    layout.source = text;
    layout.pinyin = style.pinyin;
    layout.lineTexts = text.isEmpty() ? QStringList() : PoemText::lines(text);
    const double room = std::max(1.0, width - 2 * style.margin);

    // Where the lines may break does not depend on the size.
    QList<QList<int>> starts;
    for (const QString &line : layout.lineTexts)
        starts << startsOf(line);
    // The widest piece that no break may split decides the size; the pieces and their
    // advances are kept as last measured, in the font the text is set in.
    std::unique_ptr<Advances> advances;
    QList<Pieces> pieces;
    const auto widestOf = [&](const QFont &font, bool wholeLines) {
        advances = std::make_unique<Advances>(font);
        pieces.clear();
        double widest = 0;
        for (int l = 0; l < layout.lineTexts.size(); ++l) {
            pieces << piecesOf(layout.lineTexts[l], starts[l], *advances);
            if (wholeLines)
                widest = std::max(widest, pieces.last().total);
            for (double w : pieces.last().widths)
                widest = std::max(widest, w);
        }
        return widest;
    };
    // Regulated verse is read by its couplets: the text shrinks (to the floor at most) before
    // a line is broken. A couplet too long even at the floor breaks at the size its clauses
    // fit, as any other text does.
    FitScale fit;
    bool fitted = false;
    // At most eight lines hold eight clauses: a long text is not looked at.
    if (layout.lineTexts.size() <= 8
        && VerseChecker::isRegulated(PoemText::sizes(PoemText::hanClauses(text)))) {
        fit = FitScale::of(style.font, room, style.minScale,
                           [&](const QFont &font) { return widestOf(font, true); });
        fitted = widestOf(fit.font, true) <= room;
    }
    if (!fitted)
        fit = FitScale::of(style.font, room, style.minScale,
                           [&](const QFont &font) { return widestOf(font, false); });
    layout.setIn = fit.font;
    layout.shrunk = fit.scale;

    const QFontMetricsF &m = advances->metrics;
    // The pinyin stands over each row, in room of its own: the rows move apart by it, so
    // that it never meets the tone marks under the row before.
    const double above = style.pinyin ? m.height() * PinyinStyle::share : 0;
    const double lineStep = m.height() * style.lineSpacing + above;
    const double rowStep = m.height() * style.rowSpacing + above;

    // Each line in rows: as many pieces as fit on each.
    struct Part
    {
        int line, from, to;
        double width;
    };
    QList<Part> parts;
    double widestRow = 0;
    for (int l = 0; l < layout.lineTexts.size(); ++l) {
        const Pieces &p = pieces[l];
        const int end = int(layout.lineTexts[l].size());
        int k = 0;
        while (k < p.starts.size()) {
            double w = p.widths[k];
            int next = k + 1;
            while (next < p.starts.size() && w + p.widths[next] <= room)
                w += p.widths[next++];
            const int to = next < p.starts.size() ? p.starts[next] : end;
            parts.append({l, p.starts[k], to, w});
            widestRow = std::max(widestRow, w);
            k = next;
        }
    }

    const double pageWidth = std::max(width, widestRow + 2 * style.margin);
    layout.wider = pageWidth > width;
    double baseline = style.margin + above + m.ascent();
    int lineStart = 0;
    int previousLine = -1;
    for (const Part &part : parts) {
        if (previousLine >= 0) {
            baseline += part.line == previousLine ? rowStep : lineStep;
            if (part.line != previousLine)
                lineStart += int(layout.lineTexts[previousLine].size()) + 1;
        }
        const QString &line = layout.lineTexts[part.line];
        Row row;
        row.line = part.line;
        row.from = part.from;
        row.length = part.to - part.from;
        row.text = line.mid(part.from, row.length);
        row.width = part.width;
        // Centred in the width asked for, so that the page opens on every row that fits
        // it; only a row wider than that runs on to the right, into the scrolled part.
        const double left = part.width <= room ? (width - part.width) / 2 : style.margin;
        row.baseline = QPointF(left, baseline);
        row.continued = part.line == previousLine;
        double x = row.baseline.x();
        for (int i = part.from, units = 1; i < part.to; i += units) {
            const double w = advances->of(line, i, &units);
            Glyph g;
            g.line = part.line;
            g.row = int(layout.rowList.size());
            g.position = lineStart + i;
            g.length = units;
            g.box = QRectF(x, baseline - m.ascent(), w, m.height());
            layout.glyphList << g;
            x += w;
        }
        layout.rowList << row;
        previousLine = part.line;
    }
    const double height = layout.rowList.isEmpty() ? 0 : baseline + m.descent() + style.margin;
    layout.pageSize = QSizeF(pageWidth, height);
    return layout;
}

QList<QRectF> PoemLayout::boxes(int position, int length) const
{
    QList<QRectF> found;
    // The glyphs are in text order.
    auto first = std::lower_bound(glyphList.begin(), glyphList.end(), position,
                                  [](const Glyph &g, int p) { return g.position + g.length <= p; });
    for (auto g = first; g != glyphList.end() && g->position < position + length; ++g)
        found << g->box;
    return found;
}
