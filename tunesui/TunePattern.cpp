/*
 * Draws one form as a grid of equal cells. cell() places each slot, and both the painting and the
 * tips go through it, so a mark and its tip share one place. sizeHint counts the same columns and
 * rows by itself and must change together with cell(). setForm keeps a copy of the form, from
 * which the rest is worked out at each call.
 */
#include "tunesui/TunePattern.h"

#include "page/ToneMarkStyle.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int margin = 6;
constexpr int barHeight = 4;

} // namespace

TunePattern::TunePattern(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tunePattern"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TunePattern::setForm(const TuneForm &form)
{
    shown = form;
    // The form decides both the size hint and the picture, so the layout is told as well as a
    // repaint asked for.
    updateGeometry();
    update();
}

int TunePattern::cellWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("仄")) + 4;
}

int TunePattern::rowHeight() const
{
    // Of the 6, paintEvent leaves 2 between text and bar; the other 4 remain below the bar.
    return fontMetrics().height() + barHeight + 6;
}

QRectF TunePattern::cell(int run, int index) const
{
    // Two runs a row, as a 谱 sets its lines.
    const int row = run / 2;
    const int longest = [this] {
        int n = 0;
        for (int r : shown.runs)
            n = std::max(n, r);
        return n;
    }();
    // The second run of a row starts two columns past the longest run, which leaves room for ◎ and
    // its letter. With runs 7,7,5 the second run starts at column 9, and the third at column 0 of
    // the next row.
    const int column = (run % 2) * (longest + 2) + index;
    return QRectF(margin + column * cellWidth(), margin + row * rowHeight(), cellWidth(),
                  rowHeight());
}

QSize TunePattern::sizeHint() const
{
    int longest = 0;
    for (int r : shown.runs)
        longest = std::max(longest, r);
    // Rounded up, so that an odd last run gets its row: 3 runs make 2 rows. The width is two
    // longest runs with two columns after each, 18 columns for a longest run of 7.
    const int rows = int((shown.runs.size() + 1) / 2);
    return QSize(2 * margin + (2 * longest + 4) * cellWidth(), 2 * margin + rows * rowHeight());
}

void TunePattern::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor level = ToneMarkStyle::colour(ToneMarkStyle::Kind::Level);
    const QColor oblique = ToneMarkStyle::colour(ToneMarkStyle::Kind::Oblique);
    const QColor rhyme = ToneMarkStyle::colour(ToneMarkStyle::Kind::Rhyme);
    const int text = fontMetrics().height();
    for (int r = 0; r < shown.slotCounts.size(); ++r) {
        const QList<TuneSlot> &row = shown.slotCounts.at(r);
        for (int i = 0; i < row.size(); ++i) {
            const TuneSlot &s = row.at(i);
            const QRectF c = cell(r, i);
            const Tone wanted = s.wanted();
            painter.setPen(wanted == Tone::Level         ? level
                               : wanted == Tone::Oblique ? oblique
                                                         : palette().color(QPalette::WindowText));
            painter.drawText(QRectF(c.left(), c.top(), c.width(), text), Qt::AlignCenter,
                             QString(s.mark()));
            // The share as a bar: level from the left, oblique after it.
            const QRectF bar(c.left() + 2, c.top() + text + 2, c.width() - 4, barHeight);
            painter.fillRect(bar, palette().color(QPalette::Mid));
            // A slot with no counts keeps the plain bar, and nothing is divided by zero. With 15
            // level and 5 oblique, three quarters take the level colour, while the mark is 中,
            // since 0.75 is below 0.80.
            if (s.counted() > 0) {
                const double l = double(s.level) / s.counted();
                painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() * l, bar.height()),
                                 level);
                painter.fillRect(QRectF(bar.left() + bar.width() * l, bar.top(),
                                        bar.width() * (1 - l), bar.height()),
                                 oblique);
            }
        }
        if (shown.rhymes(r) && !row.isEmpty()) {
            // The index just past the last slot gives the first free cell, and the mark takes two.
            // Chain 1 becomes a and 2 becomes b, the reverse of how TuneTable reads them.
            const QRectF c = cell(r, int(row.size()));
            painter.setPen(rhyme);
            painter.drawText(QRectF(c.left(), c.top(), c.width() * 2, text),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("◎") + QChar(u'a' + shown.chains.at(r) - 1));
        }
    }
}

bool TunePattern::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    for (int r = 0; r < shown.slotCounts.size(); ++r)
        for (int i = 0; i < shown.slotCounts.at(r).size(); ++i)
            if (cell(r, i).contains(help->pos())) {
                const TuneSlot &s = shown.slotCounts.at(r).at(i);
                // The cell is passed as the tip's area, so Qt hides the tip once the pointer
                // leaves it.
                QToolTip::showText(help->globalPos(),
                                   tr("第%1句第%2字：平%3，仄%4（单读之字）")
                                       .arg(r + 1)
                                       .arg(i + 1)
                                       .arg(s.level)
                                       .arg(s.oblique),
                                   this, cell(r, i).toRect());
                return true;
            }
    QToolTip::hideText();
    event->ignore();
    return true;
}
