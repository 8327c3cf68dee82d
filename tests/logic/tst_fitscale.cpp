// The page's one shrink-to-fit step, as the layouts across and down both take it.
#include "page/FitScale.h"

#include <QtTest>

class TestFitScale : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
};

void TestFitScale::fit_data()
{
    // The longest piece is `length` points long per point of the font's size, plus `extra`
    // (which does not shrink, as hinting does not scale exactly).
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("extra");
    QTest::addColumn<double>("minScale");
    QTest::addColumn<bool>("shrinks");
    QTest::addColumn<bool>("atFloor");

    QTest::newRow("fits") << 10.0 << 0.0 << 0.7 << false << false;
    QTest::newRow("just fits") << 50.0 << 0.0 << 0.7 << false << false;
    QTest::newRow("shrinks to fit") << 60.0 << 0.0 << 0.7 << true << false;
    QTest::newRow("shrinks again when the first step is not enough")
        << 55.0 << 20.0 << 0.5 << true << false;
    QTest::newRow("down to the floor") << 200.0 << 0.0 << 0.7 << true << true;
}

void TestFitScale::fit()
{
    QFETCH(double, length);
    QFETCH(double, extra);
    QFETCH(double, minScale);
    QFETCH(bool, shrinks);
    QFETCH(bool, atFloor);

    QFont font;
    font.setPointSizeF(10);
    const double room = 500;
    QList<double> measured;
    const auto longest = [&](const QFont &f) {
        measured << f.pointSizeF();
        return length * f.pointSizeF() + extra;
    };
    const FitScale fit = FitScale::of(font, room, minScale, longest);

    QCOMPARE(fit.scale < 1, shrinks);
    QCOMPARE(qFuzzyCompare(fit.scale, minScale), atFloor);
    QVERIFY(fit.scale >= minScale);
    QCOMPARE(measured.first(), 10.0);
    QVERIFY(measured.size() <= FitScale::attempts);
    // What the layout sets the text in is the font it last measured.
    QCOMPARE(fit.font.pointSizeF(), measured.last());
    QVERIFY(qAbs(fit.font.pointSizeF() - 10 * fit.scale) < 0.01);
    if (shrinks && !atFloor)
        QVERIFY2(longest(fit.font) <= room, qPrintable(QString::number(fit.scale)));
}

QTEST_MAIN(TestFitScale)
#include "tst_fitscale.moc"
