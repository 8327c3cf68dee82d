// The poet and poem codes: four digits, then a letter and five digits, in the numbers'
// order as the binary collation sorts them.
#include "import/CatalogueCode.h"

#include <QtTest>

class TestCatalogueCode : public QObject
{
    Q_OBJECT

private slots:
    void code_data();
    void code();
    void order();
};

void TestCatalogueCode::code_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("code");
    QTest::newRow("first poem") << 0 << "0000";
    QTest::newRow("first poet") << 1 << "0001";
    QTest::newRow("template's") << 23 << "0023";
    QTest::newRow("last of four digits") << 9999 << "9999";
    QTest::newRow("10,000") << 10000 << "A00000";
    QTest::newRow("A's last") << 109999 << "A99999";
    QTest::newRow("B's first") << 110000 << "B00000";
    QTest::newRow("the widest") << CatalogueCode::count() - 1 << "Z99999";
    QTest::newRow("out of room") << CatalogueCode::count() << "";
    QTest::newRow("negative") << -1 << "";
}

void TestCatalogueCode::code()
{
    QFETCH(int, number);
    QFETCH(QString, code);
    QCOMPARE(CatalogueCode::of(number), code);
    // Every code fits the code columns, VARCHAR(16).
    QVERIFY(code.size() <= 16);
}

void TestCatalogueCode::order()
{
    // Byte order (utf8mb4_nopad_bin) is number order across the two forms.
    QByteArray previous = CatalogueCode::of(0).toLatin1();
    for (int n = 1; n < CatalogueCode::count(); n += (n < 12000 ? 1 : 997)) {
        const QByteArray code = CatalogueCode::of(n).toLatin1();
        QVERIFY2(previous < code, code.constData());
        previous = code;
    }
    QVERIFY(CatalogueCode::of(9999).toLatin1() < CatalogueCode::of(10000).toLatin1());
}

QTEST_GUILESS_MAIN(TestCatalogueCode)
#include "tst_cataloguecode.moc"
