/*
 * Checks the mark beside a character in three steps: which kind a CharMark asks for, how the kinds
 * differ in looks and wording, and where the ink lands. The kind and placement checks run once for
 * each data row and build their own CharMark, so no state passes from one row to the next.
 * Enumerations of ToneMarkStyle travel through the rows as int. The drawing check first fixes the
 * mark's rectangle, then judges the painted pixels by it.
 */
#include "page/ToneMarkStyle.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(Tone)

// What each kind of mark looks like, and where a mark is drawn beside its character.
class TestToneMarkStyle : public QObject
{
    Q_OBJECT

private slots:
    void kindOf_data();
    void kindOf();
    void distinct();
    void tip();
    void placement_data();
    void placement();
};

void TestToneMarkStyle::kindOf_data()
{
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<bool>("rhyme");
    QTest::addColumn<bool>("departure");
    QTest::addColumn<int>("kind");
    using K = ToneMarkStyle::Kind;
    QTest::newRow("level") << Tone::Level << false << false << int(K::Level);
    QTest::newRow("oblique") << Tone::Oblique << false << false << int(K::Oblique);
    QTest::newRow("both") << Tone::Both << false << false << int(K::Both);
    QTest::newRow("unknown") << Tone::Unknown << false << false << int(K::Unknown);
    // Departure wins over rhyme, and rhyme over the tone: a level character with both flags set is
    // still Departure.
    QTest::newRow("rhyme over its tone") << Tone::Level << true << false << int(K::Rhyme);
    QTest::newRow("departure over its tone") << Tone::Oblique << false << true << int(K::Departure);
    QTest::newRow("departure over a rhyme") << Tone::Level << true << true << int(K::Departure);
}

void TestToneMarkStyle::kindOf()
{
    QFETCH(Tone, tone);
    QFETCH(bool, rhyme);
    QFETCH(bool, departure);
    QFETCH(int, kind);
    CharMark mark;
    mark.tone = tone;
    mark.rhyme = rhyme;
    mark.departure = departure;
    QCOMPARE(int(ToneMarkStyle::kindOf(mark)), kind);
}

void TestToneMarkStyle::distinct()
{
    // Each kind a glyph, a colour and a meaning of its own.
    QSet<QString> glyphs, colours, meanings;
    for (ToneMarkStyle::Kind k : ToneMarkStyle::kinds()) {
        glyphs << ToneMarkStyle::glyph(k);
        colours << ToneMarkStyle::colour(k).name();
        meanings << ToneMarkStyle::meaning(k);
    }
    QCOMPARE(ToneMarkStyle::kinds().size(), 6);
    QCOMPARE(glyphs.size(), 6);
    QCOMPARE(colours.size(), 6);
    QCOMPARE(meanings.size(), 6);
    // The sizes alone would let one kind through without a glyph, since an empty string counts as
    // one more distinct value.
    QVERIFY(!glyphs.contains(QString()));
}

void TestToneMarkStyle::tip()
{
    CharMark mark;
    mark.tone = Tone::Level;
    mark.groups = QStringList{QStringLiteral("下平七阳")};
    // The group is known, but a character that is not marked as a rhyme gives no tip.
    QCOMPARE(ToneMarkStyle::tip(mark), QString());
    mark.rhyme = true;
    QCOMPARE(ToneMarkStyle::tip(mark), QStringLiteral("下平七阳"));
    mark.groups << QStringLiteral("下平八庚");
    QCOMPARE(ToneMarkStyle::tip(mark), QStringLiteral("下平七阳、下平八庚"));
}

void TestToneMarkStyle::placement_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<QRectF>("area");
    const QRectF cell(10, 20, 30, 40);
    // The cell ends at x 40 and y 60, so each area begins where the cell stops. Its depth is 0.3
    // of the cell in that direction: 12 of 40 below, 9 of 30 at the right.
    QTest::newRow("below") << int(ToneMarkStyle::Placement::Below) << QRectF(10, 60, 30, 12);
    QTest::newRow("right") << int(ToneMarkStyle::Placement::Right) << QRectF(40, 20, 9, 40);
}

void TestToneMarkStyle::placement()
{
    QFETCH(int, placement);
    QFETCH(QRectF, area);
    const QRectF cell(10, 20, 30, 40);
    const auto where = ToneMarkStyle::Placement(placement);
    QCOMPARE(ToneMarkStyle::markRect(cell, where), area);

    // The mark is drawn inside its area, in its colour, and nowhere else.
    QImage image(80, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    CharMark mark;
    mark.tone = Tone::Oblique;
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        ToneMarkStyle::paint(painter, mark, cell, where);
    }
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            // One pixel of slack takes in smoothed edges: for Right, ink may lie from 39 to 50
            // across and from 19 to 61 down.
            QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)),
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            ++inside;
        }
    }
    // Without this, a paint that drew nothing would pass the loop above.
    QVERIFY(inside > 0);
}

QTEST_MAIN(TestToneMarkStyle)
#include "tst_tonemarkstyle.moc"
