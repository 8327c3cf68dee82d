// The poem as a PDF: its text, read back by pdftotext, is the poem's (月 and 水, which the
// face shares with Kangxi radicals, and a character beyond the Basic Multilingual Plane
// included), across and down the page, and with the pinyin on, the poem's with its syllables; its fonts are embedded; a failed write leaves the
// old file. Poppler's tools read the PDF as any viewer would.
#include "page/DrawnText.h"
#include "page/PageStyle.h"
#include "pinyin/PinyinChooser.h"
#include "print/PdfFile.h"
#include "print/PdfTextMap.h"
#include "tests/FileSizeLimit.h"
#include "tests/TestFiles.h"
#include "text/PoemText.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString withoutSpace(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

PoemSheets::Poem poem(bool vertical)
{
    PoemSheets::Poem p;
    p.title = QStringLiteral("山中月");
    p.byLine = QStringLiteral("〔唐〕白水生");
    // 月 水 山 白 生 里: one glyph each with a Kangxi radical; 𦬕 (U+26B15) beyond the BMP.
    p.text = QStringLiteral("明月照山里，\n白水生𦬕花。\n「君」問《歸期》。");
    p.style.font = QFont(PageStyle::serifFamily(false, QStringLiteral("Noto Serif CJK TC")));
    p.style.font.setPointSize(18);
    p.notesFont = QFont(QStringLiteral("Noto Sans CJK SC"));
    p.notesFont.setPointSize(11);
    p.vertical = vertical;
    return p;
}

} // namespace

class TestPdfFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textIsThePoem_data();
    void textIsThePoem();
    void textCarriesPinyin_data();
    void textCarriesPinyin();
    void fontsEmbedded();
    void notesAndBiographyFollow();
    void longPoemDownTheSheets();
    void failedWriteKeepsOldFile();
    void printedCutShortIsRefused();

private:
    QTemporaryDir dir;
};

void TestPdfFile::initTestCase()
{
    QVERIFY(dir.isValid());
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Serif CJK TC")))
        QSKIP("fonts-noto-cjk is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "poppler-utils (scripts/setup-deps) is not installed");
}

void TestPdfFile::textIsThePoem_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("横排") << false;
    QTest::newRow("竖排") << true;
}

void TestPdfFile::textIsThePoem()
{
    QFETCH(bool, vertical);
    const PoemSheets::Poem p = poem(vertical);
    const QString path = dir.filePath(vertical ? "down.pdf" : "across.pdf");
    QCOMPARE(PdfFile::write(path, p), QString());
    // In the order drawn: the head, the text, the sheet's number.
    const QString read = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, "-"});
    QCOMPARE(withoutSpace(read), withoutSpace(p.title + p.byLine + p.text + "第 1 页"));
    QVERIFY(read.contains(QStringLiteral("𦬕")));
    QVERIFY(!read.contains(QChar(0x2F49))); // ⽉, the radical
}

void TestPdfFile::textCarriesPinyin_data()
{
    textIsThePoem_data();
}

void TestPdfFile::textCarriesPinyin()
{
    // With the pinyin on, the text is the poem's with every syllable drawn after it.
    QFETCH(bool, vertical);
    PoemSheets::Poem p = poem(vertical);
    p.style.pinyin = true;
    p.pinyin = PinyinChooser().choose(PoemText::hanClauses(p.text), {});
    QStringList syllables;
    for (const PinyinChoice &c : p.pinyin)
        if (!c.syllable.isEmpty())
            syllables << c.syllable;
    QVERIFY(syllables.contains(QStringLiteral("yuè")));
    QVERIFY(syllables.contains(QStringLiteral("shuǐ")));
    const QString path = dir.filePath(vertical ? "down-pinyin.pdf" : "across-pinyin.pdf");
    QCOMPARE(PdfFile::write(path, p), QString());
    const QString read = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, "-"});
    QCOMPARE(withoutSpace(read),
             withoutSpace(p.title + p.byLine + p.text + syllables.join(QString()) + "第 1 页"));
}

void TestPdfFile::fontsEmbedded()
{
    const QString path = dir.filePath("fonts.pdf");
    PoemSheets::Poem p = poem(true);
    p.notes = QStringLiteral("注释：\n1. 山月：山中之月。");
    QCOMPARE(PdfFile::write(path, p), QString());
    const QStringList lines =
        run(QStringLiteral("pdffonts"), {path}).split('\n', Qt::SkipEmptyParts);
    // A head of two lines, then one line per font: name, type, encoding, emb, sub, uni.
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join('\n')));
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 7, qPrintable(line));
        QCOMPARE(fields.at(fields.size() - 5), QStringLiteral("yes"));
    }
    QVERIFY(lines.join('\n').contains(QStringLiteral("NotoSerifCJKtc")));
}

void TestPdfFile::notesAndBiographyFollow()
{
    PoemSheets::Poem p = poem(false);
    // In the interface's font, whose Han characters come from the face Qt falls back on:
    // 首, like 月, shares its glyph with a radical (⾸).
    p.notesFont.setFamily(QStringLiteral("Sans Serif"));
    p.notes = QStringLiteral("选本：唐诗三百首、千家诗\n注释：\n1. 山月：山中之月。");
    p.biography = QStringLiteral("白水生，唐人。");
    const QString path = dir.filePath("notes.pdf");
    QCOMPARE(PdfFile::write(path, p), QString());
    const QString read = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, "-"});
    QCOMPARE(withoutSpace(read),
             withoutSpace(p.title + p.byLine + p.text + p.notes + p.biography + "第 1 页"));
}

void TestPdfFile::longPoemDownTheSheets()
{
    // Three hundred columns of seven characters do not fit one sheet, in as many tiers as
    // it holds: they go on on the next, each sheet numbered, and the text reads on in order.
    PoemSheets::Poem p = poem(true);
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("明月照山里白水") + QString::number(i % 10);
    p.text = lines.join('\n');
    const QString path = dir.filePath("long.pdf");
    QCOMPARE(PdfFile::write(path, p), QString());
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const int pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    QVERIFY2(pages >= 2, qPrintable(info));
    // Each sheet's columns, then its number; every column once.
    QString read;
    for (int page = 1; page <= pages; ++page) {
        const QString sheet = withoutSpace(
            run(QStringLiteral("pdftotext"),
                {"-raw", "-f", QString::number(page), "-l", QString::number(page), path, "-"}));
        const QString number = QStringLiteral("第%1页").arg(page);
        QVERIFY2(sheet.endsWith(number), qPrintable(sheet));
        read += sheet.chopped(number.size());
    }
    QCOMPARE(read, withoutSpace(p.title + p.byLine + p.text));
}

void TestPdfFile::failedWriteKeepsOldFile()
{
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString path = here.filePath("old.pdf");
    const QByteArray old(1020, 'o');
    TestFiles::write(path, old);
    QString error;
    {
        FileSizeLimit limit(2000);
        QVERIFY(limit.active());
        error = PdfFile::write(path, poem(true));
    }
    QCOMPARE(error, QString::fromLocal8Bit(strerror(EFBIG)));
    QCOMPARE(TestFiles::read(path), old);
    QCOMPARE(TestFiles::entries(here.path()), QStringList{"old.pdf"});
}

// A printer printing to a file writes it itself, with no word of a failed write: it writes
// beside the old file, and a PDF that stops short of its end is refused with the reason and
// the old file kept; a whole one is put in its place.
void TestPdfFile::printedCutShortIsRefused()
{
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString path = here.filePath("old.pdf");
    const QByteArray old(20000, 'o');
    TestFiles::write(path, old);
    const QByteArray whole = PdfFile::make(poem(false));
    QVERIFY(whole.trimmed().endsWith("%%EOF"));
    DrawnText drawn;

    QString printed = PdfFile::printTarget(path);
    QCOMPARE(QFileInfo(printed).absolutePath(), QFileInfo(path).absolutePath());
    QVERIFY(printed != path);
    TestFiles::write(printed, whole.left(whole.size() / 2));
    QVERIFY(!PdfFile::mendFile(printed, path, drawn).isEmpty());
    QCOMPARE(TestFiles::read(path), old);
    QCOMPARE(TestFiles::entries(here.path()), QStringList{"old.pdf"});

    // As a printer writes on a full disk: the file stops where the room ends.
    printed = PdfFile::printTarget(path);
    {
        FileSizeLimit limit(4000);
        QVERIFY(limit.active());
        QPdfWriter writer(printed);
        PoemSheets::paint(&writer, poem(false), &drawn);
    }
    QVERIFY(!PdfFile::mendFile(printed, path, drawn).isEmpty());
    QCOMPARE(TestFiles::read(path), old);
    QCOMPARE(TestFiles::entries(here.path()), QStringList{"old.pdf"});

    printed = PdfFile::printTarget(path);
    TestFiles::write(printed, whole);
    QCOMPARE(PdfFile::mendFile(printed, path, drawn), QString());
    QVERIFY(TestFiles::read(path).trimmed().endsWith("%%EOF"));
    QCOMPARE(TestFiles::entries(here.path()), QStringList{"old.pdf"});
}

QTEST_MAIN(TestPdfFile)
#include "tst_pdffile.moc"
