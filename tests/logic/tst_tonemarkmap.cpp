#include "page/ToneMarkMap.h"
#include "text/ChineseConverter.h"
#include "text/PoemText.h"

#include <QTest>

// The marks of a stored text on the same text shown in another script.
class TestToneMarkMap : public QObject
{
    Q_OBJECT

private slots:
    void sameText();
    void converted_data();
    void converted();
    void placesShift();
    void lineThatDiffers();
};

namespace {

// A mark on every Han character of a text, the tones in turn, so that each mark can be
// told from its neighbours.
QList<CharMark> marksOf(const QString &text)
{
    QList<CharMark> marks;
    const QList<uint> codes = text.toUcs4();
    int offset = 0;
    int n = 0;
    for (uint c : codes) {
        if (PoemText::isHan(c)) {
            CharMark m;
            m.offset = offset;
            m.character = c;
            m.tone = Tone(n++ % 4);
            marks << m;
        }
        offset += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    return marks;
}

QString charAt(const QString &text, const CharMark &m)
{
    return text.mid(m.offset, QChar::requiresSurrogates(m.character) ? 2 : 1);
}

} // namespace

void TestToneMarkMap::sameText()
{
    const QString text = QStringLiteral("白日依山盡，\n黃河入海流。");
    const QList<CharMark> marks = marksOf(text);
    const QList<CharMark> moved = ToneMarkMap::onShown(marks, text, text);
    QCOMPARE(moved.size(), marks.size());
    for (int i = 0; i < marks.size(); ++i)
        QCOMPARE(moved[i].offset, marks[i].offset);
}

void TestToneMarkMap::converted_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("direction");
    QTest::newRow("traditional to simplified")
        << QStringLiteral("國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。")
        << int(ChineseConverter::ToSimplified);
    QTest::newRow("simplified to traditional")
        << QStringLiteral("明月几时有？把酒问青天。\n不知天上宫阙，今夕是何年。")
        << int(ChineseConverter::ToTraditional);
    QTest::newRow("with a note") << QStringLiteral("床前明月光（一作看月光），\n疑是地上霜。")
                                 << int(ChineseConverter::ToTraditional);
}

void TestToneMarkMap::converted()
{
    QFETCH(QString, stored);
    QFETCH(int, direction);
    const ChineseConverter converter{ChineseConverter::Direction(direction)};
    QVERIFY2(converter.isValid(), qPrintable(converter.error()));
    const QString shown = converter.convert(stored);
    QVERIFY(shown != stored);
    const QList<CharMark> marks = marksOf(stored);
    const QList<CharMark> moved = ToneMarkMap::onShown(marks, stored, shown);
    QCOMPARE(moved.size(), marks.size());
    for (int i = 0; i < marks.size(); ++i) {
        // Each mark on the shown form of its own character, its tone kept.
        QCOMPARE(charAt(shown, moved[i]), converter.convert(charAt(stored, marks[i])));
        QCOMPARE(moved[i].tone, marks[i].tone);
    }
}

void TestToneMarkMap::placesShift()
{
    // A character of a supplementary plane takes two units, its basic-plane form one: the
    // marks after it move one place to the left.
    const QString stored = QStringLiteral("春𠀀花落，\n知多少。");
    const QString shown = QStringLiteral("春丘花落，\n知多少。");
    const QList<CharMark> marks = marksOf(stored);
    const QList<CharMark> moved = ToneMarkMap::onShown(marks, stored, shown);
    QCOMPARE(moved.size(), 7);
    QCOMPARE(moved[2].offset, 2);
    QCOMPARE(charAt(shown, moved[2]), QStringLiteral("花"));
    QCOMPARE(charAt(shown, moved[6]), QStringLiteral("少"));
}

void TestToneMarkMap::lineThatDiffers()
{
    // The first line lost a character in the shown text: its marks are left out, the
    // second line's stay on their characters.
    const QString stored = QStringLiteral("千山鳥飛絕，\n萬徑人蹤滅。");
    const QString shown = QStringLiteral("千山飛絕，\n萬徑人蹤滅。");
    const QList<CharMark> moved = ToneMarkMap::onShown(marksOf(stored), stored, shown);
    QCOMPARE(moved.size(), 5);
    QCOMPARE(charAt(shown, moved.first()), QStringLiteral("萬"));
    QCOMPARE(moved.first().tone, Tone(1));
    QCOMPARE(charAt(shown, moved.last()), QStringLiteral("滅"));
}

QTEST_GUILESS_MAIN(TestToneMarkMap)
#include "tst_tonemarkmap.moc"
