/*
 * Checks the formatting of a poem's notes in two stages: first the string helpers that take a
 * line's label or item number from its front, then the visible result on a QTextDocument. The
 * document tests load plain text, apply the format and read back character formats, block margins
 * or block visibility. Both also compare toPlainText with the input, since formatting and hiding
 * may change only looks, not characters.
 */
#include "page/NotesFormat.h"

#include <QFont>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// The notes' heads in bold and 注释 as a hanging list, the plain text untouched.
class TestNotesFormat : public QObject
{
    Q_OBJECT

private slots:
    void labelOf_data();
    void labelOf();
    void numberOf_data();
    void numberOf();
    void formats();
    void linesHidden();
};

void TestNotesFormat::labelOf_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("label");
    // The label comes back with its full-width colon: three units for 章节：, the same three that
    // formats() expects in bold.
    QTest::newRow("chapter") << "章节：国风·周南"
                             << "章节：";
    QTest::newRow("notes") << "注释：1.小山"
                           << "注释：";
    QTest::newRow("traditional") << "註釋：1.小山"
                                 << "註釋：";
    // A colon further on does not make a label: this line opens with an item number, so the result
    // is empty.
    QTest::newRow("no label") << "2.重叠：指"
                              << "";
    QTest::newRow("colon first") << "：注释"
                                 << "";
}

void TestNotesFormat::labelOf()
{
    QFETCH(QString, line);
    QFETCH(QString, label);
    QCOMPARE(NotesFormat::labelOf(line), label);
}

void TestNotesFormat::numberOf_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("number");
    QTest::newRow("dot") << "1.小山"
                         << "1.";
    // The separator is returned with the digits: 12 and 、 together, three units.
    QTest::newRow("two digits") << "12、鬓云"
                                << "12、";
    QTest::newRow("full width") << "３．香腮"
                                << "３．";
    QTest::newRow("none") << "小山重叠"
                          << "";
}

void TestNotesFormat::numberOf()
{
    QFETCH(QString, line);
    QFETCH(QString, number);
    QCOMPARE(NotesFormat::numberOf(line), number);
}

void TestNotesFormat::formats()
{
    const QString memo =
        QStringLiteral("章节：国风·周南\n注释：1.小山--写屏风\n2.鬓云--鬓发\n平仄：仄平");
    QTextDocument doc;
    doc.setPlainText(memo);
    QFont font;
    font.setPixelSize(16);
    NotesFormat::apply(&doc, font);
    QCOMPARE(doc.toPlainText(), memo);

    const QTextBlock chapter = doc.begin();
    const QTextBlock first = chapter.next();
    const QTextBlock second = first.next();
    // QTextCursor::charFormat describes the character before the cursor, so asking about character
    // i needs the cursor at i + 1 from the block's start.
    auto boldAt = [](const QTextBlock &b, int i) {
        QTextCursor c(b);
        c.setPosition(b.position() + i + 1);
        return c.charFormat().fontWeight() == QFont::Bold;
    };
    QVERIFY(boldAt(chapter, 0));
    QVERIFY(boldAt(chapter, 2));
    QVERIFY(!boldAt(chapter, 3));
    QVERIFY(boldAt(first, 1));
    // Units 0 to 2 are the label and 3 and 4 are "1.", so bold has ended by the item's number.
    QVERIFY(!boldAt(first, 4));
    QVERIFY(!boldAt(second, 0));
    // The items' texts start at one margin; their numbers and the label hang to its left.
    const QTextBlockFormat f1 = first.blockFormat(), f2 = second.blockFormat();
    QVERIFY(f2.leftMargin() > 0);
    QVERIFY(f2.textIndent() < 0);
    QCOMPARE(f1.leftMargin(), f2.leftMargin());
    // Margin plus indent is where a block's first row begins. The first item's row opens with the
    // label and begins at 0; the second has only its number and begins further right.
    QVERIFY(f1.leftMargin() + f1.textIndent() == 0);
    QVERIFY(f2.leftMargin() + f2.textIndent() > 0);
    // A head stands at the left edge.
    QCOMPARE(chapter.blockFormat().leftMargin() + chapter.blockFormat().textIndent(), 0.0);
}

void TestNotesFormat::linesHidden()
{
    const QString memo = QStringLiteral("标签：思乡\n平仄：平平仄仄平，\n仄平仄平仄。");
    QTextDocument doc;
    doc.setPlainText(memo);
    doc.setTextWidth(400);
    QFont font;
    font.setPixelSize(16);
    NotesFormat::apply(&doc, font);
    // Measured after apply, so that hiding is the only difference between the heights compared
    // below.
    const double whole = doc.size().height();
    const auto shown = [&] {
        QList<bool> visible;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            visible << b.isVisible();
        return visible;
    };
    // The block from its label to the end, hidden and laid out without it; the text stays.
    NotesFormat::setLinesVisible(&doc, 1, 3, false);
    // Blocks count from 0: the arguments 1 and 3 cover the second and third blocks, and block 0
    // stays visible.
    QCOMPARE(shown(), (QList<bool>{true, false, false}));
    QCOMPARE(doc.toPlainText(), memo);
    QVERIFY(doc.size().height() < whole);
    NotesFormat::setLinesVisible(&doc, 1, 3, true);
    QCOMPARE(shown(), (QList<bool>{true, true, true}));
    QCOMPARE(doc.size().height(), whole);
}

QTEST_MAIN(TestNotesFormat)
#include "tst_notesformat.moc"
