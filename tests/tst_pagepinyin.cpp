// The pinyin on the poem page: 查看 → 标注拼音 off at first and remembered; over the right
// characters in each script, across and down (the tone marks then to the left); the 律读
// in the form's colour with its tip; 复制带拼音.
#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "browser/PoemCanvas.h"
#include "browser/PoemPage.h"
#include "browser/PoemView.h"
#include "browser/VerticalPage.h"
#include "mainwindow/LumoMainWindow.h"
#include "page/PinyinStyle.h"
#include "page/ToneMarkStyle.h"
#include "reader/ReaderCore.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"
#include "text/DisplayScript.h"
#include "text/PoemText.h"

#include <QAction>
#include <QClipboard>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QtTest>

#include <memory>

// Checks that turning pinyin on or off in the poem view reaches the page in use, across or down,
// and that the syllables, the drawn pixels, the tooltip and the copied text agree with fixed
// expected readings. One database connection serves the whole run, while its rows are filled
// afresh before each test. Most tests take a bare LumoWidget already showing a chosen poem; the
// last builds the main window twice to see the setting survive a restart.
class TestPagePinyin : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs the _data slot with the test by name and runs init() and cleanup() around each
    // row, so the three scripts start from equal state.
    void overTheCharacters_data();
    void overTheCharacters();
    void down();
    void formReadingTip();
    void copiedWithPinyin();
    void menuItemRemembered();

private:
    // Opened once in initTestCase(). If that fails, Qt Test runs no test function, so init() may
    // dereference it unchecked.
    std::unique_ptr<TestDb> db;
};

namespace {

const QString baidi =
    QStringLiteral("朝辭白帝彩雲間，千里江陵一日還。\n兩岸猿聲啼不住，輕舟已過萬重山。");
// One syllable for each Han character and none for punctuation: indexes 0 to 13 belong to the
// first line, 14 to 27 to the second.
const QStringList baidiPinyin =
    QStringLiteral("zhāo cí bái dì cǎi yún jiān qiān lǐ jiāng líng yī rì huán "
                   "liǎng àn yuán shēng tí bù zhù qīng zhōu yǐ guò wàn chóng shān")
        .split(QLatin1Char(' '));
const QString lushan =
    QStringLiteral("日照香爐生紫煙，遙看瀑布掛前川。\n飛流直下三千尺，疑是銀河落九天。");

VerticalPage *downOf(LumoWidget &w)
{
    return w.findChild<VerticalPage *>(QStringLiteral("verticalPage"));
}

// Keeps order and repeats, so a comparison with the expected list is made place by place.
QStringList syllablesOf(const QList<PinyinChoice> &pinyin)
{
    QStringList s;
    for (const PinyinChoice &c : pinyin)
        s << c.syllable;
    return s;
}

bool inked(const QImage &image, const QRectF &area, const QColor &colour)
{
    const auto distance = [&](const QColor &c) {
        return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
            + std::abs(c.blue() - colour.blue());
    };
    // Small letters, and a regulated line set smaller to keep its couplet whole, are drawn
    // mostly in the grey of their edges: a pixel nearer the ink than the paper is ink.
    const int paper = distance(Qt::white);
    // Rounded outwards to whole pixels, then cut to the image so that pixelColor() stays in range.
    // An area wholly outside leaves nothing to scan and gives false.
    const QRect r = area.toAlignedRect().intersected(image.rect());
    // The cut lies at three fifths of the way from ink to white. For black ink paper is 765, so a
    // pixel counts below 459: grey 152 (456) passes, grey 153 does not.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (distance(image.pixelColor(x, y)) * 5 < paper * 3)
                return true;
    return false;
}

} // namespace

void TestPagePinyin::initTestCase()
{
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestPagePinyin::init()
{
    Fixture::reset(*db);
    Fixture::poem(*db, 1, "C", "唐", "0105", "李白", "0001", "早發白帝城", baidi, QString());
    Fixture::poem(*db, 2, "C", "唐", "0105", "李白", "0002", "望廬山瀑布", lushan, QString());
    // Names poem 1, which menuItemRemembered() expects on the page without choosing it.
    Fixture::historyEntry(*db, "C", "0105", "0001", QDateTime::currentDateTime());
    Fixture::ready(*db);
}

void TestPagePinyin::cleanup()
{
    // Runs even after a failed test and after tests that never called build(), so reset() must
    // cope with no window.
    reset();
}

void TestPagePinyin::overTheCharacters_data()
{
    QTest::addColumn<DisplayScript::Script>("script");
    QTest::newRow("原文") << DisplayScript::Stored;
    QTest::newRow("简体") << DisplayScript::Simplified;
    QTest::newRow("繁體") << DisplayScript::Traditional;
}

void TestPagePinyin::overTheCharacters()
{
    QFETCH(DisplayScript::Script, script);
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(1);
    QVERIFY(w);
    // The stored text needs no conversion, so that row runs without OpenCC; QSKIP leaves out only
    // the current row.
    if (script != DisplayScript::Stored) {
        if (!w->displayScript()->isAvailable(script))
            QSKIP("OpenCC's data is not installed");
        QVERIFY(w->displayScript()->setScript(script));
    }
    PoemPage *page = Fixture::page(*w);
    QVERIFY(!Fixture::view(*w)->pinyinShown());
    QVERIFY(page->canvas()->pinyin().isEmpty());
    QVERIFY(!page->layout().pinyinRoom());
    Fixture::view(*w)->setPinyinShown(true);
    QVERIFY(page->layout().pinyinRoom());
    const QList<PinyinChoice> pinyin = page->canvas()->pinyin();
    QCOMPARE(syllablesOf(pinyin), baidiPinyin);
    QCOMPARE(pinyin.size(), PoemText::hanCount(page->text()));
    // Offsets count punctuation and line breaks, list indexes do not: 重 is at offset 30 in baidi
    // but at index 26 here. The cast suffices because these characters each take one UTF-16 unit.
    for (const PinyinChoice &c : pinyin)
        QCOMPARE(page->text().at(c.offset).unicode(), char16_t(c.character));
    // Drawn over its character: 重 chóng, the 律读, in the form's colour.
    const QImage image = page->canvas()->grab().toImage();
    // The grabbed image is in device pixels, the layout in logical ones; at a ratio of 2, x = 10
    // is looked for at 20.
    const double scale = image.width() / double(page->canvas()->width());
    const QPointF top(0, page->canvas()->textTop());
    for (const PinyinChoice &c : pinyin) {
        const QRectF cell = page->layout().boxes(c.offset, 1).value(0);
        const QRectF area = PinyinStyle::rect(cell, PinyinStyle::Placement::Above).translated(top);
        const QColor ink = PinyinStyle::colour(c, page->canvas()->palette().color(QPalette::Text));
        QVERIFY2(inked(image, QRectF(area.topLeft() * scale, area.size() * scale), ink),
                 qPrintable(c.syllable));
    }
    // The expected list can supply the index because both lists were found equal above, and chóng
    // occurs in it once.
    QVERIFY(pinyin.at(baidiPinyin.indexOf(QStringLiteral("chóng"))).formReading());
    // Off again: none, and the rows as before.
    Fixture::view(*w)->setPinyinShown(false);
    QVERIFY(page->canvas()->pinyin().isEmpty());
    QVERIFY(!page->layout().pinyinRoom());
}

void TestPagePinyin::down()
{
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(1);
    QVERIFY(w);
    Fixture::view(*w)->setPinyinShown(true);
    // Switched after pinyin is on, so the vertical page has to take over a setting made while the
    // text ran across.
    Fixture::view(*w)->setVertical(true);
    VerticalPage *page = downOf(*w);
    QCOMPARE(syllablesOf(page->pinyin()), baidiPinyin);
    // The columns made room: the pinyin right of each character, the tone marks left.
    QVERIFY(page->layout().pinyinRoom());
    Fixture::view(*w)->setPinyinShown(false);
    QVERIFY(page->pinyin().isEmpty());
    QVERIFY(!page->layout().pinyinRoom());
}

void TestPagePinyin::formReadingTip()
{
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(2);
    QVERIFY(w);
    Fixture::view(*w)->setPinyinShown(true);
    PoemCanvas *canvas = Fixture::page(*w)->canvas();
    const int at = lushan.indexOf(QStringLiteral("看"));
    // Stays default if no entry has the offset, and the syllable comparison below then fails.
    PinyinChoice kan;
    for (const PinyinChoice &c : canvas->pinyin())
        if (c.offset == at)
            kan = c;
    QCOMPARE(kan.syllable, QStringLiteral("kān"));
    const QRectF cell = Fixture::page(*w)->layout().boxes(at, 1).value(0);
    // The middle of the syllable above the character, not of the character itself, moved from
    // layout to canvas coordinates by textTop().
    const QPoint on = PinyinStyle::rect(cell, PinyinStyle::Placement::Above).center().toPoint()
        + QPoint(0, canvas->textTop());
    // Sent directly, so the test needs no real pointer movement or hover delay.
    QHelpEvent tip(QEvent::ToolTip, on, canvas->mapToGlobal(on));
    QApplication::sendEvent(canvas, &tip);
    QTRY_VERIFY(QToolTip::text().startsWith(QStringLiteral("律读：此处应平，今读 kàn")));
    QVERIFY(QToolTip::text().contains(QStringLiteral("多音：kàn、kān")));
    // The tooltip is shared by the application; left up, its text could still be there for a later
    // test.
    QToolTip::hideText();
}

void TestPagePinyin::copiedWithPinyin()
{
    const std::unique_ptr<LumoWidget> w = Fixture::shownAt(1);
    QVERIFY(w);
    // Also while the page shows none.
    QAction *copy = Fixture::page(*w)->findChild<QAction *>(QStringLiteral("copyWithPinyin"));
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("复制带拼音"));
    QVERIFY(Fixture::page(*w)->actions().contains(copy));
    copy->trigger();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    // Each line of verse has 14 Han characters, so its syllables are a slice of 14, placed above
    // the line itself.
    QCOMPARE(lines.at(0), baidiPinyin.mid(0, 14).join(QLatin1Char(' ')));
    QCOMPARE(lines.at(1), baidi.split(QLatin1Char('\n')).at(0));
    QCOMPARE(lines.at(2), baidiPinyin.mid(14).join(QLatin1Char(' ')));
    QCOMPARE(lines.at(3), baidi.split(QLatin1Char('\n')).at(1));
}

void TestPagePinyin::menuItemRemembered()
{
    build();
    QAction *item = entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("标注拼音"));
    QVERIFY(item);
    QCOMPARE(item->objectName(), QStringLiteral("pinyin"));
    QVERIFY(item->isCheckable());
    // Off at first.
    QVERIFY(!item->isChecked());
    QVERIFY(!view()->pinyinShown());
    item->trigger();
    QVERIFY(view()->pinyinShown());
    QCOMPARE(Fixture::page(*browser)->canvas()->pinyin().size(), PoemText::hanCount(baidi));
    window->show();
    QVERIFY(window->close());

    // A second window stands for a restart. The entry is looked up again because the old pointer
    // belongs to the first window.
    build();
    item = entry(menu(QStringLiteral("查看(&V)")), QStringLiteral("标注拼音"));
    QVERIFY(item->isChecked());
    QVERIFY(view()->pinyinShown());
    QCOMPARE(syllablesOf(Fixture::page(*browser)->canvas()->pinyin()), baidiPinyin);
    QSettings kept(configFile(QStringLiteral("window.conf")), QSettings::IniFormat);
    // Compared as text, since an INI file holds a boolean as the word true.
    QCOMPARE(kept.value(QStringLiteral("window/pinyin")).toString(), QStringLiteral("true"));
    item->trigger();
    QVERIFY(!view()->pinyinShown());
    QVERIFY(Fixture::page(*browser)->canvas()->pinyin().isEmpty());
}

// Supplies the QApplication that widgets and clipboard need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPagePinyin)
#include "tst_pagepinyin.moc"
