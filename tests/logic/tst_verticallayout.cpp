// The poem down the page: its columns and the place of every character, right to left and
// top to bottom with the title first; each character's setting in a column (clreq); a line
// continued only after punctuation; a clause too long for a column shrunk first, then
// broken; the cut into sheets; the tone marks to the right of the characters. Measured
// and drawn with QtGui alone.
#include "page/PagePainter.h"
#include "page/PageStyle.h"
#include "page/ToneMarkStyle.h"
#include "page/VerticalLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

Q_DECLARE_METATYPE(VerticalForm::Setting)

namespace {

// A size in pixels keeps the measures free of the screen's resolution. The tests read margin and
// minScale from a fresh style() instead of repeating their numbers.
PageStyle style()
{
    PageStyle s;
    s.font = QFont(PageStyle::serifFamily(true, QStringLiteral("Noto Serif CJK SC")));
    s.font.setPixelSize(20);
    s.margin = 10;
    return s;
}

// Takes the advance of 水, a full-width character, as the em. It is measured in the font itself, so
// the expected places hold even where the advance is not exactly the pixel size.
double em(const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(QChar(0x6C34));
}

// A page whose columns hold `characters` ems.
QSizeF holding(double characters)
{
    // The margins are added at both ends, and half a pixel keeps rounding from pushing out the
    // last character. With an em of 20, eight characters give 20 + 160 + 0.5 = 180.5. The width is
    // fixed at 400, which scrollsWhenWiderThanAsked() relies on.
    const PageStyle s = style();
    return QSizeF(400, 2 * s.margin + characters * em(s.font) + 0.5);
}

// Puts a column's text together from its cells, in the order the layout lists them. Position and
// length index the part's own text, so the title, the poet and the poem are each cut from the
// right string.
QString columnText(const VerticalLayout &layout, int column)
{
    QString text;
    for (const VerticalLayout::Cell &c : layout.cells())
        if (c.column == column)
            text += layout.partText(c.part).mid(c.position, c.length);
    return text;
}

} // namespace

class TestVerticalLayout : public QObject
{
    Q_OBJECT

private slots:
    void smallPoem();
    void settings_data();
    void settings();
    void topRightQuarter_data();
    void topRightQuarter();
    void turnedCellIsItsAdvanceLong();
    void breaksOnlyAfterPunctuation();
    void longClauseShrinksFirst_data();
    void longClauseShrinksFirst();
    void scrollsWhenWiderThanAsked();
    void sheetsHoldWholeColumns();
    void toneMarksRightOfTheCharacters();
};

void TestVerticalLayout::smallPoem()
{
    const VerticalLayout layout = VerticalLayout::lay(
        "静夜思", "〔唐〕李白", "床前明月光，\n疑是地上霜。", holding(12), style());
    const QList<VerticalLayout::Column> &columns = layout.columns();
    QCOMPARE(columns.size(), 4);
    QCOMPARE(columns[0].part, VerticalLayout::Part::Title);
    QCOMPARE(columns[1].part, VerticalLayout::Part::Poet);
    QCOMPARE(columns[2].part, VerticalLayout::Part::Text);
    QCOMPARE(columns[3].part, VerticalLayout::Part::Text);
    // Lines count from 0, so the second line of the poem is 1.
    QCOMPARE(columns[3].line, 1);
    QCOMPARE(columnText(layout, 0), QStringLiteral("静夜思"));
    QCOMPARE(columnText(layout, 1), QStringLiteral("〔唐〕李白"));
    QCOMPARE(columnText(layout, 2), QStringLiteral("床前明月光，"));
    QCOMPARE(columnText(layout, 3), QStringLiteral("疑是地上霜。"));
    // Right to left, the title first.
    for (int k = 1; k < columns.size(); ++k)
        QVERIFY(columns[k].box.right() < columns[k - 1].box.left());
    // The title and the text from the top; the poet lower.
    QCOMPARE(columns[0].box.top(), style().margin);
    QCOMPARE(columns[2].box.top(), style().margin);
    QVERIFY(columns[1].box.top() > columns[0].box.top());
    // Top to bottom, one em a character, each in its column, at its place in the text.
    const double e = em(layout.font(VerticalLayout::Part::Text));
    // Offsets count in the poem's text alone, without title or poet, and include the line break:
    // the first line fills 0 to 5, the break is 6, and the second line starts at 7.
    const QList<QRectF> second = layout.boxes(7, 6);
    QCOMPARE(second.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(second[i].left(), columns[3].box.left());
        QCOMPARE(second[i].top(), style().margin + i * e);
        QCOMPARE(second[i].height(), e);
    }
    QCOMPARE(layout.boxes(0, 1).value(0).left(), columns[2].box.left());
    // The longest line has six characters in a column of twelve, so nothing may shrink.
    QCOMPARE(layout.scale(), 1.0);
    QVERIFY(!layout.scrolls());
}

void TestVerticalLayout::settings_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<VerticalForm::Setting>("setting");
    QTest::addColumn<uint>("drawn"); // 0: the character itself

    using S = VerticalForm::Setting;
    for (const char *c : {"。", "，", "、", "；", "：", "！", "？"})
        QTest::newRow(c) << QString::fromUtf8(c) << S::TopRight << 0u;
    // These characters have vertical forms of their own in Unicode, and the form is drawn in place
    // of the character.
    const QList<QPair<const char *, uint>> forms = {
        {"「", 0xFE41}, {"」", 0xFE42}, {"『", 0xFE43}, {"』", 0xFE44}, {"《", 0xFE3D},
        {"》", 0xFE3E}, {"〈", 0xFE3F}, {"〉", 0xFE40}, {"（", 0xFE35}, {"）", 0xFE36},
        {"—", 0xFE31},  {"…", 0xFE19},  {"〔", 0xFE39}, {"〕", 0xFE3A}, {"【", 0xFE3B},
        {"】", 0xFE3C}, {"〖", 0xFE17}, {"〗", 0xFE18}};
    for (const auto &f : forms)
        QTest::newRow(f.first) << QString::fromUtf8(f.first) << S::Substituted << f.second;
    // Quotes and ASCII brackets are turned but keep their own code point, hence the 0 for drawn.
    for (const char *c : {"“", "”", "‘", "’", "(", ")", "[", "]", "{", "}"})
        QTest::newRow(c) << QString::fromUtf8(c) << S::Turned << 0u;
    for (const char *c : {"A", "z", "7", "é", "."})
        QTest::newRow(c) << QString::fromUtf8(c) << S::Sideways << 0u;
    // Width decides for letters: the full-width Ａ stands upright, while the plain A above lies
    // sideways. 𦬕 lies outside the BMP and has to be read as one character.
    for (const char *c : {"□", "水", "𦬕", "Ａ", "·", "○"})
        QTest::newRow(c) << QString::fromUtf8(c) << S::Upright << 0u;
}

void TestVerticalLayout::settings()
{
    QFETCH(QString, character);
    QFETCH(VerticalForm::Setting, setting);
    QFETCH(uint, drawn);
    const char32_t c = character.toUcs4().first();
    const VerticalForm form = VerticalForm::of(c);
    QCOMPARE(form.setting, setting);
    // A 0 in the row stands for the character itself, so form.drawn must hold a real code point
    // for each setting.
    QCOMPARE(uint(form.drawn), drawn ? drawn : uint(c));
    // The vertical forms are in the page's font.
    if (drawn)
        QVERIFY(QFontMetricsF(style().font).inFontUcs4(drawn));
}

void TestVerticalLayout::topRightQuarter_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("mark");
    // Three families by seven marks make 21 rows. Fonts place these marks differently inside their
    // square, so one family would not be enough to prove the placing.
    for (const char *family : {"Noto Serif CJK SC", "Noto Serif CJK TC", "Noto Sans CJK SC"})
        for (const char *mark : {"。", "，", "、", "；", "：", "！", "？"})
            QTest::addRow("%s %s", family, mark) << family << QString::fromUtf8(mark);
}

void TestVerticalLayout::topRightQuarter()
{
    QFETCH(QString, family);
    QFETCH(QString, mark);
    PageStyle s = style();
    s.font.setFamily(family);
    const VerticalLayout layout =
        VerticalLayout::lay(QString(), QString(), "水" + mark, holding(8), s);
    // With no title and no poet the first cell is 水, and the mark is the second.
    const VerticalLayout::Cell &cell = layout.cells().at(1);
    QCOMPARE(cell.form.setting, VerticalForm::Setting::TopRight);
    const QFont font = layout.font(VerticalLayout::Part::Text);
    // The tight rectangle is measured from the baseline origin. Moving it by the point where
    // PagePainter starts to draw gives the place of the ink on the page.
    const QRectF glyph = QFontMetricsF(font).tightBoundingRect(mark).translated(
        PagePainter::origin(cell, font, mark));
    // Its ink right of the cell's middle and above it, inside the cell.
    QVERIFY2(glyph.center().x() > cell.box.center().x(), qPrintable(family));
    QVERIFY2(glyph.center().y() < cell.box.center().y(), qPrintable(family));
    // The ink must not run out at the top or the right, the two sides it is pushed towards. The
    // 0.01 allows for rounding in the sums.
    QVERIFY(glyph.top() >= cell.box.top() - 0.01);
    QVERIFY(glyph.right() <= cell.box.right() + 0.01);
}

void TestVerticalLayout::turnedCellIsItsAdvanceLong()
{
    const VerticalLayout layout =
        VerticalLayout::lay(QString(), QString(), "水(A)", holding(8), style());
    const QFontMetricsF m(layout.font(VerticalLayout::Part::Text));
    QCOMPARE(layout.cells().size(), 4);
    // A turned or sideways character takes as much of the column as it is wide, not a whole em,
    // and the next cell begins right where it ends.
    QCOMPARE(layout.cells()[1].box.height(), m.horizontalAdvance("("));
    QCOMPARE(layout.cells()[2].box.height(), m.horizontalAdvance("A"));
    QCOMPARE(layout.cells()[2].box.top(), layout.cells()[1].box.bottom());
}

void TestVerticalLayout::breaksOnlyAfterPunctuation()
{
    // Eight characters to a column: 一二三四五， fits, and 六七八九十。 goes on in the
    // next column, although two more characters would have fitted.
    const VerticalLayout layout =
        VerticalLayout::lay(QString(), QString(), "一二三四五，六七八九十。", holding(8), style());
    QCOMPARE(layout.columns().size(), 2);
    QCOMPARE(columnText(layout, 0), QStringLiteral("一二三四五，"));
    QCOMPARE(columnText(layout, 1), QStringLiteral("六七八九十。"));
    // The second column still belongs to the same line of the poem: it is marked as continued and
    // starts at offset 6, just after the comma.
    QVERIFY(layout.columns()[1].continued);
    QCOMPARE(layout.columns()[1].from, 6);
    // Each clause of six fits a column of eight, so the line is broken without shrinking anything.
    QCOMPARE(layout.scale(), 1.0);
}

void TestVerticalLayout::longClauseShrinksFirst_data()
{
    QTest::addColumn<int>("clause"); // characters of one clause, in a column of 10
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("atFloor");
    // With the full stop there are 13 ems for 10, so a scale of about 0.77 makes them fit in one
    // column.
    QTest::newRow("shrunk to fit") << 12 << 1 << false;
    // Here 21 ems would need a scale of about 0.48. The floor stops the shrinking before that, and
    // the rest goes into a second column.
    QTest::newRow("at the floor, then broken") << 20 << 2 << true;
}

void TestVerticalLayout::longClauseShrinksFirst()
{
    QFETCH(int, clause);
    QFETCH(int, columns);
    QFETCH(bool, atFloor);
    // The only punctuation stands at the very end, so no earlier place is offered for a break.
    const QString text = QString(clause, QChar(0x6C34)) + "。";
    const VerticalLayout layout =
        VerticalLayout::lay(QString(), QString(), text, holding(10), style());
    QVERIFY(layout.scale() < 1);
    // An exact comparison: at the floor the scale has to be minScale itself, not something near
    // it.
    QCOMPARE(layout.scale() == style().minScale, atFloor);
    QCOMPARE(layout.columns().size(), columns);
    // Every cell inside its column, none below the page's margin.
    for (const VerticalLayout::Cell &c : layout.cells())
        QVERIFY(c.box.bottom() <= holding(10).height() - style().margin + 0.5);
}

void TestVerticalLayout::scrollsWhenWiderThanAsked()
{
    QStringList lines;
    // Eight characters fit a column of twelve, so it is the number of columns that goes beyond the
    // page: 30 columns of 20 pixel characters need far more than 400.
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("春江潮水連海平，");
    const VerticalLayout layout =
        VerticalLayout::lay("春江花月夜", "〔唐〕張若虛", lines.join('\n'), holding(12), style());
    QVERIFY(layout.scrolls());
    QVERIFY(layout.size().width() > 400);
    // The first column at the right end, the last at the left margin.
    QCOMPARE(layout.columns().first().box.right(), layout.size().width() - style().margin);
    QCOMPARE(layout.columns().last().box.left(), style().margin);
}

void TestVerticalLayout::sheetsHoldWholeColumns()
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("春江潮水連海平");
    const VerticalLayout layout =
        VerticalLayout::lay("題", QString(), lines.join('\n'), holding(12), style());
    const double sheet = 300;
    const QList<double> edges = layout.sheetEdges(sheet);
    // With more than two edges there are real cuts between columns to check, not a single sheet
    // holding everything.
    QVERIFY(edges.size() > 2);
    for (const VerticalLayout::Column &c : layout.columns()) {
        int on = 0;
        for (int k = 0; k < edges.size(); ++k) {
            // Edges run from right to left, and each is the right side of its sheet. The next edge
            // closes the sheet at the left, and the last sheet ends at 0.
            const double left = k + 1 < edges.size() ? edges[k + 1] : 0;
            if (c.box.left() >= left && c.box.right() <= edges[k]) {
                ++on;
                // The column must also lie within one sheet's width of the right edge, or it would
                // fall off the paper.
                QVERIFY(c.box.left() >= edges[k] - sheet);
            }
        }
        // A count of 0 would mean a column cut between two sheets, and 2 a column printed twice.
        QCOMPARE(on, 1);
    }
}

void TestVerticalLayout::toneMarksRightOfTheCharacters()
{
    const VerticalLayout layout =
        VerticalLayout::lay(QString(), QString(), "山月", holding(8), style());
    QImage image(layout.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PagePainter page(painter, PagePainter::Colours());
        CharMark mark;
        // The offset counts in the poem's text, so 1 is 月, and 山 gets no mark.
        mark.offset = 1;
        mark.tone = Tone::Oblique;
        // The characters themselves are not drawn here, so any ink on the image belongs to a mark.
        page.paintTones(layout, {mark}, QRectF(QPointF(0, 0), layout.size()));
    }
    // Tells whether any pixel of an area is not white. The area is rounded outwards and cut to the
    // image, so no pixel outside it is asked for; an area wholly outside counts as blank.
    const auto inked = [&](const QRectF &area) {
        const QRect r = area.toAlignedRect().intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    const QRectF moon = layout.boxes(1, 1).value(0);
    QVERIFY(inked(ToneMarkStyle::markRect(moon, ToneMarkStyle::Placement::Right)));
    // Nothing under the character, nor beside the one without a mark.
    QVERIFY(!inked(QRectF(moon.left(), moon.bottom() + 1, moon.width(), moon.height() * 0.3)));
    // The area beside 山 ends where that of 月 begins. One pixel is trimmed at the top and bottom so
    // that the smoothed edge of the neighbour's mark is not taken for a mark of its own.
    QVERIFY(
        !inked(ToneMarkStyle::markRect(layout.boxes(0, 1).value(0), ToneMarkStyle::Placement::Right)
                   .adjusted(0, 1, 0, -1)));
}

// Fonts and painting need a GUI application, so the main function without one would not do here.
QTEST_MAIN(TestVerticalLayout)
#include "tst_verticallayout.moc"
