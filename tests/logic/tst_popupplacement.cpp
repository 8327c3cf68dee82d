// Where a list's popup goes: inside its window, however wide its widest entry.
#include "browser/PopupPlacement.h"

#include <QtTest>

class TestPopupPlacement : public QObject
{
    Q_OBJECT

private slots:
    void within_data();
    void within();
};

void TestPopupPlacement::within_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("placed");

    // The window's right edge is at 900 and its bottom edge at 650.
    const QRect window(100, 50, 800, 600);
    QTest::newRow("fits") << QRect(300, 100, 200, 300) << window << QRect(300, 100, 200, 300);
    // The width is cut to the window's 800, which leaves 100 as the one left edge that fits.
    QTest::newRow("a thousand characters wide")
        << QRect(300, 100, 16000, 300) << window << QRect(100, 100, 800, 300);
    // Moved, not cut: 900 - 300 puts the left edge at 600 and the width is kept.
    QTest::newRow("out on the right")
        << QRect(800, 100, 300, 300) << window << QRect(600, 100, 300, 300);
    QTest::newRow("out on the left")
        << QRect(20, 100, 300, 300) << window << QRect(100, 100, 300, 300);
    // Never higher than the window: the list scrolls.
    QTest::newRow("taller than the window")
        << QRect(300, 0, 200, 900) << window << QRect(300, 50, 200, 600);
    // The same downwards: 650 - 300 = 350.
    QTest::newRow("out at the bottom")
        << QRect(300, 500, 200, 300) << window << QRect(300, 350, 200, 300);
    QTest::newRow("out at the top")
        << QRect(300, 20, 200, 300) << window << QRect(300, 50, 200, 300);
    // A null window sets no bounds: the wanted rectangle comes back unchanged, however wide, and
    // is not cut down to nothing.
    QTest::newRow("no window") << QRect(300, 100, 16000, 300) << QRect()
                               << QRect(300, 100, 16000, 300);
}

void TestPopupPlacement::within()
{
    QFETCH(QRect, wanted);
    QFETCH(QRect, window);
    QFETCH(QRect, placed);
    QCOMPARE(PopupPlacement::within(wanted, window), placed);
}

QTEST_APPLESS_MAIN(TestPopupPlacement)
#include "tst_popupplacement.moc"
