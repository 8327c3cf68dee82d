// The characters that the display script's conversions give and the reading font lacks
// (text/data/font-gaps.tsv), shown as stored instead of a box.
#include "text/DisplayScript.h"

#include <QFont>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

class TestFontGaps : public QObject
{
    Q_OBJECT

private slots:
    void shownAsStored_data();
    void shownAsStored();
    void tableMatchesTheFont();
};

void TestFontGaps::shownAsStored_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // 李白's biography: t2s writes 鞾 as 𫖇, which Noto Serif CJK SC lacks.
    QTest::newRow("简体, 鞾") << int(DisplayScript::Simplified) << QStringLiteral("使高力士脫鞾。")
                              << QStringLiteral("使高力士脱鞾。");
    QTest::newRow("简体, nothing lacking")
        << int(DisplayScript::Simplified) << QStringLiteral("床前明月光，疑是地上霜。")
        << QStringLiteral("床前明月光，疑是地上霜。");
    // A lacking character stored as it is came from nowhere else.
    QTest::newRow("简体, stored lacking")
        << int(DisplayScript::Simplified) << QStringLiteral("脱𫖇") << QStringLiteral("脱𫖇");
    QTest::newRow("原文") << int(DisplayScript::Stored) << QStringLiteral("使高力士脫鞾。")
                          << QStringLiteral("使高力士脫鞾。");
}

void TestFontGaps::shownAsStored()
{
    QFETCH(int, script);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    DisplayScript display;
    QVERIFY(display.setScript(DisplayScript::Script(script)));
    QCOMPARE(display.show(stored), shown);
    // The lists' names too, converted many at once.
    QCOMPARE(display.show(QStringList{stored, stored}), (QStringList{shown, shown}));
}

void TestFontGaps::tableMatchesTheFont()
{
    QCOMPARE(DisplayScript::fontGaps(DisplayScript::Simplified).value(U'\U0002B587'), U'鞾');
    QVERIFY(DisplayScript::fontGaps(DisplayScript::Simplified).size() > 600);
    QVERIFY(!DisplayScript::fontGaps(DisplayScript::Traditional).isEmpty());
    QVERIFY(DisplayScript::fontGaps(DisplayScript::Stored).isEmpty());
    // Where the conversion changed the length, the character the table names.
    QCOMPARE(DisplayScript::withoutGaps(QStringLiteral("某使高力士脫鞾。"),
                                        QStringLiteral("使高力士脱𫖇。"),
                                        DisplayScript::Simplified),
             QStringLiteral("使高力士脱鞾。"));
    const struct
    {
        DisplayScript::Script script;
        const char *family;
    } fonts[] = {{DisplayScript::Simplified, "Noto Serif CJK SC"},
                 {DisplayScript::Traditional, "Noto Serif CJK TC"}};
    for (const auto &f : fonts) {
        const QFont font{QString::fromLatin1(f.family)};
        if (QFontInfo(font).family() != font.family())
            QSKIP("the reading font is not installed (fonts-noto-cjk)");
        const QRawFont raw = QRawFont::fromFont(font);
        const QHash<char32_t, char32_t> &gaps = DisplayScript::fontGaps(f.script);
        for (auto it = gaps.cbegin(); it != gaps.cend(); ++it) {
            QVERIFY(!raw.supportsCharacter(uint(it.key())));
            QVERIFY(raw.supportsCharacter(uint(it.value())));
        }
    }
}

QTEST_MAIN(TestFontGaps)
#include "tst_fontgaps.moc"
