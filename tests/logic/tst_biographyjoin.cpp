// One poet's biographies joined for the biography pane (import/BiographyJoin).
#include "import/BiographyJoin.h"

#include <QtTest>

class TestBiographyJoin : public QObject
{
    Q_OBJECT

private slots:
    void joined_data();
    void joined();
    void sentencesMakeTheText();
};

void TestBiographyJoin::joined_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("joined");
    const QString du = QStringLiteral("杜甫，字子美，其先襄陽人。後獻《三大禮賦》，明皇奇之。"
                                      "拜左拾遺。以論救房琯，出爲華州司功參軍。");
    // 全唐诗's 杜甫: the account again, in other punctuation and with its sentences run
    // together, after a run of blanks.
    QTest::newRow("one text, its account twice")
        << QStringList{du
                       + QStringLiteral("      杜甫，字子美，其先襄陽人。後獻三大禮賦，明皇奇之。"
                                        "拜左拾遺，以論救房琯，出爲華州司功參軍。")}
        << du;
    QTest::newRow("the same text twice") << QStringList{du, du} << du;
    // Two accounts that differ: both, the longer first, and of the shorter only what is new.
    QTest::newRow("longest first")
        << QStringList{QStringLiteral("號易安居士。濟南人也。"),
                       QStringLiteral("李清照，號易安居士，濟南人。格非女，趙明誠妻。")}
        << QStringLiteral("李清照，號易安居士，濟南人。格非女，趙明誠妻。\n號易安居士。濟南人也。");
    QTest::newRow("nothing new is gone")
        << QStringList{QStringLiteral("蘇軾，字子瞻，號東坡居士，眉州人。"),
                       QStringLiteral("號東坡居士，眉州人。")}
        << QStringLiteral("蘇軾，字子瞻，號東坡居士，眉州人。");
    // 宋词's descriptions join two sources with "--", either often empty.
    QTest::newRow("宋词's two sources")
        << QStringList{QStringLiteral("苏轼：北宋文学家。--(1037-1101) 字子瞻。")}
        << QStringLiteral("(1037-1101) 字子瞻。\n苏轼：北宋文学家。");
    QTest::newRow("empty sources") << QStringList{QStringLiteral("--")} << QString();
    QTest::newRow("one empty source") << QStringList{QStringLiteral("--(？－约 1053) 字耆卿。")}
                                      << QStringLiteral("(？－约 1053) 字耆卿。");
    // A short sentence is dropped only when one the same was kept, not inside a longer one.
    QTest::newRow("short sentence kept")
        << QStringList{QStringLiteral("武與甫世舊，甫卒於耒陽。卒。")}
        << QStringLiteral("武與甫世舊，甫卒於耒陽。卒。");
    QTest::newRow("short sentence repeated")
        << QStringList{QStringLiteral("格非女。有文集。格非女。")}
        << QStringLiteral("格非女。有文集。");
    QTest::newRow("closing quote stays with its sentence")
        << QStringList{QStringLiteral("知章歎曰：“子謫仙人也。”言於明皇。"),
                       QStringLiteral("知章歎曰：子謫仙人也。")}
        << QStringLiteral("知章歎曰：“子謫仙人也。”言於明皇。");
    QTest::newRow("none") << QStringList{} << QString();
}

void TestBiographyJoin::joined()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, joined);
    QCOMPARE(BiographyJoin::joined(texts), joined);
}

void TestBiographyJoin::sentencesMakeTheText()
{
    const QString text = QStringLiteral("  甲，字乙。“丙也！”丁？\n戊己");
    const QStringList s = BiographyJoin::sentences(text);
    QCOMPARE(s.join(QString()), text);
    QCOMPARE(s,
             (QStringList{QStringLiteral("  甲，字乙。"), QStringLiteral("“丙也！”"),
                          QStringLiteral("丁？"), QStringLiteral("\n"), QStringLiteral("戊己")}));
}

QTEST_GUILESS_MAIN(TestBiographyJoin)
#include "tst_biographyjoin.moc"
