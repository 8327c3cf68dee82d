/*
 * Lays short Chinese poems out at chosen page widths and checks the rows, scale, page size, glyph
 * positions and heading lines that come back. initTestCase() fills one shared style before the
 * other slots run; widthOf() measures with its font and the layouts take the same style, so the
 * widths follow whatever font the machine has. Room for text is the page's width less two margins,
 * so the tests add the margins back to a measured width.
 */
#include "page/PoemLayout.h"
#include "text/PoemText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

// The page's layout of a small poem: its rows, breaks only after punctuation, the text
// shrunk when a clause will not fit, and the page wider than asked below the floor.
class TestPoemLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeLines();
    void breaks_data();
    void breaks();
    void shrinks();
    void scrollsBelowTheFloor();
    void unbrokenLineShrinks();
    void regulatedCouplets_data();
    void regulatedCouplets();
    void glyphs();
    void header_data();
    void header();

private:
    double widthOf(const QString &text) const
    {
        return QFontMetricsF(style.font).horizontalAdvance(text);
    }
    // Every clause stands on one row.
    static bool clausesWhole(const PoemLayout &layout);

    PageStyle style;
};

namespace {
// Clauses of 8 + 8 and 6 + 6 characters, punctuation included. With the line break that is 16 + 1
// + 12 = 29 units; the tests' row numbers and glyph indexes are counted from this.
const QString poem = QStringLiteral("祝融張傘燒空明，驚波漫漫吹不平。\n床前明月光，疑是地上霜。");
}

void TestPoemLayout::initTestCase()
{
    style.font = QFont(PageStyle::serifFamily(false, QGuiApplication::font().family()));
    // In pixels, since shrinks() compares pixelSize(), which Qt gives as -1 for a font sized in
    // points.
    style.font.setPixelSize(20);
    style.margin = 10;
    style.minScale = 0.5;
}

// Compares the tops of a clause's boxes: one that differs from the first means the clause was
// broken. Clause spans count from their own line but boxes() from the start of the text, so
// lineStart makes up the difference. A clause without boxes passes.
bool TestPoemLayout::clausesWhole(const PoemLayout &layout)
{
    int lineStart = 0;
    for (const QString &line : layout.lines()) {
        for (const PoemText::Clause &c : PoemText::clauses(line)) {
            const QList<QRectF> boxes = layout.boxes(lineStart + c.span.start, c.span.length);
            for (const QRectF &b : boxes)
                if (b.top() != boxes.first().top())
                    return false;
        }
        // One more for the line break: the second line of the poem starts at 16 + 1 = 17.
        lineStart += int(line.size()) + 1;
    }
    return true;
}

void TestPoemLayout::wholeLines()
{
    // The spare pixel keeps rounding from breaking or shrinking the longer line.
    const double width = widthOf(PoemText::lines(poem).first()) + 2 * style.margin + 1;
    const PoemLayout layout = PoemLayout::lay(poem, width, style);
    QCOMPARE(layout.rows().size(), 2);
    QCOMPARE(layout.rows().at(0).text, QStringLiteral("祝融張傘燒空明，驚波漫漫吹不平。"));
    QCOMPARE(layout.rows().at(1).text, QStringLiteral("床前明月光，疑是地上霜。"));
    QCOMPARE(layout.scale(), 1.0);
    QVERIFY(!layout.scrolls());
    QCOMPARE(layout.size().width(), width);
    // Centred, and the shorter line lower down.
    for (const PoemLayout::Row &row : layout.rows())
        QVERIFY(qAbs(row.baseline.x() * 2 + row.width - width) < 0.01);
    QVERIFY(layout.rows().at(1).baseline.y() > layout.rows().at(0).baseline.y());
}

void TestPoemLayout::breaks_data()
{
    // The page's room, in widths of the first line's two halves.
    QTest::addColumn<double>("share");
    QTest::addColumn<QStringList>("rows");
    const QString first = QStringLiteral("祝融張傘燒空明，"),
                  second = QStringLiteral("驚波漫漫吹不平。");
    // The first line is two halves wide, so it breaks at 1.9; the second, 12 characters against
    // 16, needs about 1.5 and stays whole.
    QTest::newRow("a little narrower than the line")
        << 1.9 << QStringList{first, second, QStringLiteral("床前明月光，疑是地上霜。")};
    QTest::newRow("just one clause") << 1.0
                                     << QStringList{first, second, QStringLiteral("床前明月光，"),
                                                    QStringLiteral("疑是地上霜。")};
}

void TestPoemLayout::breaks()
{
    QFETCH(double, share);
    QFETCH(QStringList, rows);
    const double half = widthOf(QStringLiteral("祝融張傘燒空明，"));
    // Half a pixel of slack, so that at a share of 1.0 the clause still fits its own measured
    // width.
    const PoemLayout layout = PoemLayout::lay(poem, half * share + 2 * style.margin + 0.5, style);
    QStringList got;
    QList<bool> continued;
    for (const PoemLayout::Row &row : layout.rows()) {
        got << row.text;
        continued << row.continued;
    }
    QCOMPARE(got, rows);
    QCOMPARE(layout.scale(), 1.0);
    QVERIFY(clausesWhole(layout));
    // In both cases row 1 is the rest of the first line and row 2 opens the second.
    QCOMPARE(continued.at(1), true);
    QCOMPARE(continued.at(2), false);
    // A broken line's rows stand closer than two lines do.
    const double within = layout.rows().at(1).baseline.y() - layout.rows().at(0).baseline.y();
    const double between = layout.rows().at(2).baseline.y() - layout.rows().at(1).baseline.y();
    QVERIFY(within < between);
}

void TestPoemLayout::shrinks()
{
    const double clause = widthOf(QStringLiteral("祝融張傘燒空明，"));
    // The clause needs a scale of about 0.8, above the floor of 0.5, so shrinking is enough and
    // the page keeps its width.
    const double width = clause * 0.8 + 2 * style.margin;
    const PoemLayout layout = PoemLayout::lay(poem, width, style);
    QVERIFY2(layout.scale() < 1 && layout.scale() >= style.minScale,
             qPrintable(QString::number(layout.scale())));
    QVERIFY(layout.font().pixelSize() < style.font.pixelSize());
    QVERIFY(!layout.scrolls());
    QCOMPARE(layout.size().width(), width);
    QVERIFY(clausesWhole(layout));
    for (const PoemLayout::Row &row : layout.rows())
        QVERIFY(row.width <= width - 2 * style.margin);
}

void TestPoemLayout::scrollsBelowTheFloor()
{
    const double clause = widthOf(QStringLiteral("祝融張傘燒空明，"));
    // Fitting would take a scale of about 0.3. The scale stops at 0.5, where the clause still
    // needs half its full width, so the page has to grow.
    const double width = clause * 0.3 + 2 * style.margin;
    const PoemLayout layout = PoemLayout::lay(poem, width, style);
    QCOMPARE(layout.scale(), style.minScale);
    QVERIFY(layout.scrolls());
    QVERIFY(layout.size().width() > width);
    QVERIFY(clausesWhole(layout));
    // Every row fits the wider page.
    for (const PoemLayout::Row &row : layout.rows()) {
        QVERIFY(row.baseline.x() >= style.margin - 0.01);
        QVERIFY(row.baseline.x() + row.width <= layout.size().width() - style.margin + 0.01);
    }
}

void TestPoemLayout::unbrokenLineShrinks()
{
    // A line without punctuation is one clause: it is never broken.
    const QString line = QStringLiteral("明月几时有把酒问青天");
    const PoemLayout layout = PoemLayout::lay(line, widthOf(line) / 2 + 2 * style.margin, style);
    QCOMPARE(layout.rows().size(), 1);
    QCOMPARE(layout.rows().first().text, line);
    QVERIFY(layout.scale() < 1);
}

void TestPoemLayout::regulatedCouplets_data()
{
    // The page's room, in widths of one couplet.
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("a couplet fits") << 1.05 << 4 << false;
    // Shrunk before a couplet is broken in two.
    QTest::newRow("a little narrower than a couplet") << 0.8 << 4 << true;
    // Not even at the floor: broken, at the size at which its clauses fit.
    QTest::newRow("narrower than the floor allows") << 0.6 << 8 << false;
}

// A share is also about the scale a whole couplet needs. 0.8 is above the floor of 0.7, so the
// text shrinks; 0.6 is below it, so couplets break, and a clause, half a couplet wide, fits at
// full size. The poem in breaks() is not of this regular shape and breaks at 0.95 of its line
// without shrinking.
void TestPoemLayout::regulatedCouplets()
{
    QFETCH(double, share);
    QFETCH(int, rows);
    QFETCH(bool, shrunk);
    const QString spring = QStringLiteral("國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。\n"
                                          "烽火連三月，家書抵萬金。\n白頭搔更短，渾欲不勝簪。");
    const double couplet = widthOf(QStringLiteral("國破山河在，城春草木深。"));
    const double width = couplet * share + 2 * style.margin;
    // The page's own floor.
    PageStyle page = style;
    // At the shared floor of 0.5 the share of 0.6 would shrink to four rows, not break into eight.
    page.minScale = 0.7;
    const PoemLayout layout = PoemLayout::lay(spring, width, page);
    QCOMPARE(layout.rows().size(), rows);
    QCOMPARE(layout.scale() < 1, shrunk);
    QVERIFY(layout.scale() >= page.minScale);
    QVERIFY(!layout.scrolls());
    QVERIFY(clausesWhole(layout));
}

void TestPoemLayout::glyphs()
{
    const PoemLayout layout = PoemLayout::lay(poem, 1000, style);
    // 28 glyphs for 29 units: the line break has none.
    QCOMPARE(layout.glyphs().size(), int(poem.size()) - 1);
    // Positions count the text as a whole, line breaks included.
    const PoemLayout::Glyph &bed = layout.glyphs().at(16);
    // Index 16 follows the first line's 16 glyphs, but the position is 17, as the line break
    // counts there.
    QCOMPARE(poem.mid(bed.position, 1), QStringLiteral("床"));
    QCOMPARE(bed.line, 1);
    QCOMPARE(bed.row, 1);
    // Side by side on a row, each as wide as its character.
    const QList<QRectF> boxes = layout.boxes(bed.position, 2);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).right(), boxes.at(1).left());
    QVERIFY(qAbs(boxes.at(0).width() - widthOf(QStringLiteral("床"))) < 0.01);
    QCOMPARE(boxes.at(0).top(), boxes.at(1).top());
    // A character outside the BMP is one glyph of two units.
    const QString wide =
        QStringLiteral("甲") + QString::fromUcs4(U"\U00020000") + QStringLiteral("乙");
    const PoemLayout other = PoemLayout::lay(wide, 1000, style);
    QCOMPARE(other.glyphs().size(), 3);
    QCOMPARE(other.glyphs().at(1).length, 2);
    // The surrogate pair takes units 1 and 2, so the third glyph, at index 2, starts at 3.
    QCOMPARE(other.glyphs().at(2).position, 3);
}

void TestPoemLayout::header_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("dynasty");
    QTest::addColumn<QString>("poet");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("all") << "静夜思"
                         << "唐"
                         << "李白" << QStringList{"静夜思", "〔唐〕李白"};
    QTest::newRow("no dynasty") << "静夜思"
                                << ""
                                << "李白" << QStringList{"静夜思", "李白"};
    // With nothing known the list is empty; it holds no blank lines.
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << QStringList();
}

void TestPoemLayout::header()
{
    QFETCH(QString, title);
    QFETCH(QString, dynasty);
    QFETCH(QString, poet);
    QFETCH(QStringList, lines);
    QCOMPARE(PoemLayout::header(title, dynasty, poet), lines);
}

QTEST_MAIN(TestPoemLayout)
#include "tst_poemlayout.moc"
