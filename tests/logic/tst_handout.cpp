// A handout without a window: which text the page takes (底本), the notes' sections it
// prints, its sheets (one sheet set smaller, never below 70 %; down the page in tiers
// that fill the sheet's height) and the handout's text file in UTF-8. No database.
#include "export/PoemExport.h"
#include "page/BaseText.h"
#include "page/PageStyle.h"
#include "print/HandoutNotes.h"
#include "print/HandoutOptions.h"
#include "print/PoemSheets.h"
#include "tests/TestFiles.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

PoemSheets::Poem poemOf(const QString &text, bool vertical)
{
    PoemSheets::Poem p;
    p.title = QStringLiteral("春江花月夜");
    p.byLine = QStringLiteral("〔唐〕張若虛");
    p.text = text;
    p.style.font = QFont(PageStyle::serifFamily(false, QStringLiteral("Noto Serif CJK TC")));
    p.style.font.setPointSizeF(16.5);
    p.notesFont = QFont(QStringLiteral("Noto Sans CJK SC"));
    p.notesFont.setPointSize(11);
    p.vertical = vertical;
    return p;
}

// Lines of two clauses of seven characters, as 春江花月夜's.
QString lines(int count)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QStringLiteral("春江潮水連海平，海上明月共潮生。");
    return l.join('\n');
}

// The sheets of a poem on A4 as the PDF sets it, and the share of its size it is set at.
int sheetsOf(const PoemSheets::Poem &p, double *scale = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    writer.setResolution(300);
    if (scale)
        *scale = PoemSheets::scaleOn(&writer, p);
    return PoemSheets::paint(&writer, p);
}

} // namespace

Q_DECLARE_METATYPE(HandoutOptions)

class TestHandout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pick_data();
    void pick();
    void sameText_data();
    void sameText();
    void notes_data();
    void notes();
    void onePage();
    void tooLongForOnePage();
    void downFillsTheHeight();
    void handoutText();
};

void TestHandout::initTestCase()
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Serif CJK TC")))
        QSKIP("fonts-noto-cjk is not installed");
}

void TestHandout::pick_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<int>("picked");
    QTest::newRow("none") << QStringList{} << -1;
    QTest::newRow("蒙学本 before 全唐诗本")
        << QStringList{"唐诗三百首（全唐诗本）", "唐诗三百首（蒙学本）"} << 1;
    QTest::newRow("全唐诗本 before 千家诗") << QStringList{"千家诗", "唐诗三百首（全唐诗本）"} << 1;
    QTest::newRow("千家诗 before 宋词三百首") << QStringList{"宋词三百首", "千家诗"} << 1;
    QTest::newRow("宋词三百首 before 水墨唐诗") << QStringList{"水墨唐诗", "宋词三百首"} << 1;
    QTest::newRow("a named one before another") << QStringList{"某选", "水墨唐诗"} << 1;
    QTest::newRow("another alone") << QStringList{"某选"} << 0;
}

void TestHandout::pick()
{
    QFETCH(QStringList, sources);
    QFETCH(int, picked);
    AnthologyTexts texts;
    for (const QString &s : sources)
        texts << AnthologyText{s, QStringLiteral("题"), QStringLiteral("文")};
    QCOMPARE(BaseText::pick(texts), picked);
    // A source without a text is none.
    if (picked >= 0) {
        texts[picked].text.clear();
        QVERIFY(BaseText::pick(texts) != picked);
    }
}

void TestHandout::sameText_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << "床前明月光，"
                           << "床前明月光，" << true;
    QTest::newRow("punctuation aside") << "床前明月光，疑是地上霜。"
                                       << "床前明月光疑是地上霜" << true;
    QTest::newRow("white space aside") << "床前明月光，\n疑是"
                                       << "床前明月光 疑是。" << true;
    QTest::newRow("one character") << "床前明月光"
                                   << "牀前明月光" << false;
    QTest::newRow("one more") << "床前明月光"
                              << "床前明月光光" << false;
}

void TestHandout::sameText()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(BaseText::sameText(a, b), same);
}

void TestHandout::notes_data()
{
    const QString memo =
        QStringLiteral("章节：卷一\n选本：唐诗三百首\n标签：八年级上册(课内)、思乡\n"
                       "题解：至德二载作。\n注释：1.破--破败\n2.深--茂盛\n"
                       "平仄：仄仄平平仄");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<HandoutOptions>("options");
    QTest::addColumn<bool>("strains");
    QTest::addColumn<QString>("printed");

    QTest::newRow("at first") << memo << HandoutOptions() << false
                              << "章节：卷一\n选本：唐诗三百首\n题解：至德二载作。\n"
                                 "注释：1.破--破败\n2.深--茂盛";
    HandoutOptions tags;
    tags.tags = true;
    QTest::newRow("the tag list, the pattern") << memo << tags << true << memo;
    HandoutOptions none;
    none.explanation = none.annotations = none.anthologies = false;
    QTest::newRow("none chosen") << memo << none << false << "章节：卷一";
    HandoutOptions notesOnly = none;
    notesOnly.annotations = true;
    QTest::newRow("注释 alone, in 繁體")
        << QStringLiteral("標籤：思鄉\n注釋：1.破\n2.深\n題解：作。") << notesOnly << false
        << "注釋：1.破\n2.深";
    QTest::newRow("no labels") << "一段说明" << none << false << "一段说明";
    QTest::newRow("empty") << "" << HandoutOptions() << false << "";
}

void TestHandout::notes()
{
    QFETCH(QString, memo);
    QFETCH(HandoutOptions, options);
    QFETCH(bool, strains);
    QFETCH(QString, printed);
    QCOMPARE(HandoutNotes::of(memo, options, strains), printed);
}

// 春望 with its notes and a biography of a few lines takes two sheets at its size: on one
// when asked, set smaller but not below 70 %.
void TestHandout::onePage()
{
    PoemSheets::Poem p =
        poemOf(QStringLiteral("國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。\n"
                              "烽火連三月，家書抵萬金。\n白頭搔更短，渾欲不勝簪。"),
               false);
    QStringList notes{QStringLiteral("注释：")};
    for (int i = 1; i <= 24; ++i)
        notes << QStringLiteral("%1.國破--指國都長安被叛軍攻陷，城中景物破敗荒涼。").arg(i);
    p.notes = notes.join('\n');
    p.biography = QString(QStringLiteral("杜甫，字子美，自號少陵野老，世稱杜工部。")).repeated(14);
    QCOMPARE(sheetsOf(p), 2);
    p.onePage = true;
    double scale = 0;
    QCOMPARE(sheetsOf(p, &scale), 1);
    QVERIFY2(scale >= HandoutOptions::minOnePageScale && scale < 1,
             qPrintable(QString::number(scale)));
    // What fits at its size is not made smaller.
    p.notes.clear();
    p.biography.clear();
    QCOMPARE(sheetsOf(p, &scale), 1);
    QCOMPARE(scale, 1.0);
}

void TestHandout::tooLongForOnePage()
{
    // Five times what one sheet holds at 70 %: at its size, on sheets as it takes.
    PoemSheets::Poem p = poemOf(lines(200), false);
    const int sheets = sheetsOf(p);
    QVERIFY(sheets > 2);
    p.onePage = true;
    double scale = 0;
    QCOMPARE(sheetsOf(p, &scale), sheets);
    QCOMPARE(scale, 1.0);
}

// 春江花月夜's 36 lines down the page: the columns in tiers, one under another, on two
// sheets where a single row of columns took three; on one when asked.
void TestHandout::downFillsTheHeight()
{
    PoemSheets::Poem p = poemOf(lines(36), true);
    QCOMPARE(sheetsOf(p), 2);
    p.onePage = true;
    double scale = 0;
    QCOMPARE(sheetsOf(p, &scale), 1);
    QVERIFY2(scale >= HandoutOptions::minOnePageScale && scale < 1,
             qPrintable(QString::number(scale)));
}

void TestHandout::handoutText()
{
    PoemExport::Handout h;
    h.title = QStringLiteral("春望");
    h.byLine = QStringLiteral("〔唐〕杜甫");
    h.text = QStringLiteral("國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。\n");
    h.notes = QStringLiteral("注释：1.破--破败") + QChar(QChar::LineSeparator) + "2.深  \n";
    h.biography = QStringLiteral("杜甫，字子美。");
    const QString text = PoemExport::composeHandout(h);
    QCOMPARE(
        text,
        QStringLiteral("春望\n〔唐〕杜甫\n\n國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。\n\n"
                       "注释：1.破--破败\n2.深\n\n杜甫，字子美。\n"));
    h.basis = QStringLiteral("据《唐诗三百首（蒙学本）》");
    h.notes.clear();
    QVERIFY(PoemExport::composeHandout(h).startsWith(
        QStringLiteral("春望\n〔唐〕杜甫\n据《唐诗三百首（蒙学本）》\n\n國破")));
    QVERIFY(!PoemExport::composeHandout(h).contains("\n\n\n"));
    QCOMPARE(PoemExport::composeHandout({}), QString());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("讲义.txt"));
    QCOMPARE(PoemExport::writeUtf8(path, text), QString());
    const QByteArray bytes = TestFiles::read(path);
    QCOMPARE(bytes, text.toUtf8());
    QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
    QVERIFY(!bytes.contains('\r'));
}

QTEST_MAIN(TestHandout)
#include "tst_handout.moc"
