// The pinyin and the tone marks of every character never overlap each other nor any
// character, across (the pinyin over the row, the marks under it) and down (the pinyin to
// the right, the marks moved to the left), also where a line is broken into rows or
// columns; with the pinyin off, the page is laid out as before.
#include "page/PinyinStyle.h"
#include "page/PoemLayout.h"
#include "page/ToneMarkStyle.h"
#include "page/VerticalLayout.h"

#include <QGuiApplication>
#include <QtTest>

namespace {

const QString text =
    QStringLiteral("朝辞白帝彩云间，千里江陵一日还。\n两岸猿声啼不住，轻舟已过万重山。\n"
                   "长安回望绣成堆，山顶千门次第开。一骑红尘妃子笑，无人知是荔枝来。");

PageStyle styleOf(bool pinyin)
{
    PageStyle s;
    s.font = QFont(QStringLiteral("Noto Serif CJK SC"));
    s.font.setPixelSize(28);
    s.pinyin = pinyin;
    return s;
}

// Every rectangle against every other one: none overlaps.
QString overlap(const QList<QRectF> &rects, const QStringList &names)
{
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j]))
                return names[i] + QStringLiteral(" / ") + names[j];
    return {};
}

} // namespace

class TestPinyinLayout : public QObject
{
    Q_OBJECT

private slots:
    void acrossApart_data();
    void acrossApart();
    void downApart_data();
    void downApart();
    void offAsBefore();
};

void TestPinyinLayout::acrossApart_data()
{
    QTest::addColumn<double>("width");
    QTest::newRow("whole lines") << 1200.0;
    QTest::newRow("lines broken into rows") << 330.0;
}

void TestPinyinLayout::acrossApart()
{
    QFETCH(double, width);
    const PoemLayout laid = PoemLayout::lay(text, width, styleOf(true));
    QVERIFY(laid.pinyinRoom());
    QVERIFY(laid.rows().size() >= (width < 400 ? 6 : 3));
    QList<QRectF> rects;
    QStringList names;
    for (const PoemLayout::Glyph &g : laid.glyphs()) {
        const QString c = text.mid(g.position, g.length);
        rects << g.box << PinyinStyle::rect(g.box, PinyinStyle::Placement::Above)
              << ToneMarkStyle::markRect(g.box, ToneMarkStyle::Placement::Below);
        names << c << c + QStringLiteral(" pinyin") << c + QStringLiteral(" mark");
    }
    // The first row's pinyin stays on the page.
    QVERIFY(PinyinStyle::rect(laid.glyphs().first().box, PinyinStyle::Placement::Above).top() >= 0);
    QCOMPARE(overlap(rects, names), QString());
}

void TestPinyinLayout::downApart_data()
{
    QTest::addColumn<double>("height");
    QTest::newRow("whole lines") << 800.0;
    QTest::newRow("lines broken into columns") << 300.0;
}

void TestPinyinLayout::downApart()
{
    QFETCH(double, height);
    const VerticalLayout laid =
        VerticalLayout::lay(QStringLiteral("早发白帝城"), QStringLiteral("〔唐〕李白"), text,
                            QSizeF(900, height), styleOf(true));
    QVERIFY(laid.pinyinRoom());
    QList<QRectF> rects;
    QStringList names;
    for (const VerticalLayout::Cell &cell : laid.cells()) {
        const QString c = laid.partText(cell.part).mid(cell.position, cell.length);
        rects << cell.box;
        names << c;
        if (cell.part != VerticalLayout::Part::Text)
            continue;
        rects << PinyinStyle::rect(cell.box, PinyinStyle::Placement::Right)
              << ToneMarkStyle::markRect(cell.box, ToneMarkStyle::Placement::Left);
        names << c + QStringLiteral(" pinyin") << c + QStringLiteral(" mark");
    }
    QCOMPARE(overlap(rects, names), QString());
}

void TestPinyinLayout::offAsBefore()
{
    const PoemLayout off = PoemLayout::lay(text, 600, styleOf(false));
    const PoemLayout plain = PoemLayout::lay(text, 600, PageStyle{styleOf(false).font});
    QVERIFY(!off.pinyinRoom());
    QCOMPARE(off.size(), plain.size());
    QCOMPARE(off.glyphs().last().box, plain.glyphs().last().box);
    // On, the rows move apart.
    QVERIFY(PoemLayout::lay(text, 600, styleOf(true)).size().height() > off.size().height());
    const VerticalLayout down =
        VerticalLayout::lay(QString(), QString(), text, QSizeF(600, 600), styleOf(false));
    QVERIFY(!down.pinyinRoom());
    QVERIFY(VerticalLayout::lay(QString(), QString(), text, QSizeF(600, 600), styleOf(true))
                .size()
                .width()
            >= down.size().width());
}

QTEST_MAIN(TestPinyinLayout)
#include "tst_pinyinlayout.moc"
