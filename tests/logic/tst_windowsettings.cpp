// What the window keeps across restarts, in its settings file: read, clamped, written, and
// where a window may be placed. No database and no window of the reader's.
#include "browser/PaneZoom.h"
#include "mainwindow/WindowSettings.h"
#include "tests/ConfigHome.h"
#include "tests/TestFiles.h"
#include "text/DisplayScript.h"

#include <QFile>
#include <QSettings>
#include <QWidget>
#include <QtTest>

using Sizes = QList<int>;

// Writes settings text to disk, loads it through WindowSettings, and checks both the loaded values
// and what a later save or load leaves in the file. The tests share one configuration directory,
// so init() removes the window's file before each test and each data row, while the database file
// written once in initTestCase() stays and must never change. Rows with null text leave the file
// missing, which is how the defaults are tested. The placement test touches no file and works on
// plain rectangles.
class TestWindowSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void settingsFile_data();
    void settingsFile();
    void outOfRangeWrittenBack_data();
    void outOfRangeWrittenBack();
    void pinyinOffUnlessTrue_data();
    void pinyinOffUnlessTrue();
    void reachable_data();
    void reachable();
    void baseTextAndHandout();

private:
    // Lives as long as the test object, so one directory serves all the tests and what one of them
    // writes would reach the next without init().
    ConfigHome config;
};

void TestWindowSettings::initTestCase()
{
    // When initTestCase() fails, Qt Test runs none of the tests, so nothing is written without a
    // valid directory.
    QVERIFY(config.isValid());
    // The database settings beside the window's, which saving must leave as they were:
    // with no server named here, a file of the same shape, private as the reader's is.
    const QString conf = config.file(QStringLiteral("lumo.conf"));
    TestFiles::write(conf, "[database]\nname=lumo\nuser=lumo\npassword=secret\n");
    // Owner only. settingsFile() compares this mode before and after a save, so a save that
    // recreated the file with default rights would show.
    QVERIFY(QFile::setPermissions(conf, QFile::ReadOwner | QFile::WriteOwner));
}

void TestWindowSettings::init()
{
    // The result is ignored, because there may be no file to remove, as before the first test.
    QFile::remove(WindowSettings::path());
}

void TestWindowSettings::settingsFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Sizes>("poemSplit");
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("zoomStep");
    QTest::addColumn<bool>("vertical");

    const QByteArray head = "[window]\n";
    QTest::newRow("no file") << QByteArray() << Sizes() << 0 << 0 << false;
    // The pair is written as QSettings writes a list, with a comma between the items. This row
    // alone also has its exportFolder checked, by its tag in settingsFile().
    QTest::newRow("as saved") << head
            + "poemSplit=300, 500\nscript=traditional\nzoomStep=3\ndirection=vertical\n"
              "exportFolder=/home/reader/诗\n"
                              << Sizes{300, 500} << int(DisplayScript::Traditional) << 3 << true;
    // Out of range: the default, not the nearest limit.
    QTest::newRow("zoom of 1000") << head + "zoomStep=1000\n" << Sizes() << 0 << 0 << false;
    // This number does not fit a 32-bit int, whereas the 1000 above does, so the failed conversion
    // and the range check are both covered.
    QTest::newRow("zoom far below") << head + "zoomStep=-99999999999\n"
                                    << Sizes() << 0 << 0 << false;
    QTest::newRow("zoom not a number") << head + "zoomStep=big\n" << Sizes() << 0 << 0 << false;
    QTest::newRow("unknown script") << head + "script=klingon\n" << Sizes() << 0 << 0 << false;
    QTest::newRow("unknown direction") << head + "direction=sideways\n"
                                       << Sizes() << 0 << 0 << false;
    // One size is negative and the other too large for an int; the pair is dropped as a whole.
    QTest::newRow("sizes out of range") << head + "poemSplit=-5, 99999999999\n"
                                        << Sizes() << 0 << 0 << false;
    // A single zero is a pane dragged shut: it is raised to minPaneSize and the other size is
    // kept. Compare "no sizes at all" below, where two zeros leave nothing to keep and the list
    // comes back empty.
    QTest::newRow("a collapsed pane") << head + "poemSplit=0, 500\n"
                                      << Sizes{WindowSettings::minPaneSize, 500} << 0 << 0 << false;
    QTest::newRow("sizes not numbers") << head + "poemSplit=wide, narrow\n"
                                       << Sizes() << 0 << 0 << false;
    // A split has exactly two panes, so a list of another length is refused even though each
    // number in it could be read.
    QTest::newRow("three sizes") << head + "poemSplit=1, 2, 3\n" << Sizes() << 0 << 0 << false;
    QTest::newRow("no sizes at all") << head + "poemSplit=0, 0\n" << Sizes() << 0 << 0 << false;
    // The length is given because the literal starts with a zero byte, at which QByteArray would
    // otherwise stop and hold nothing.
    QTest::newRow("garbage") << QByteArray("\x00\xff[[[=\x01geometry\n=zoomStep", 24) << Sizes()
                             << 0 << 0 << false;
}

void TestWindowSettings::settingsFile()
{
    QFETCH(QByteArray, text);
    QFETCH(Sizes, poemSplit);
    QFETCH(int, script);
    QFETCH(int, zoomStep);
    QFETCH(bool, vertical);

    // Null and empty differ here: a null QByteArray means that no file is written at all, so
    // load() meets a missing one.
    if (!text.isNull())
        TestFiles::write(WindowSettings::path(), text);
    const WindowSettings loaded = WindowSettings::load();
    QCOMPARE(loaded.poemSplit, poemSplit);
    QCOMPARE(int(loaded.script), script);
    QCOMPARE(loaded.zoomStep, zoomStep);
    QCOMPARE(loaded.vertical, vertical);
    if (QByteArray(QTest::currentDataTag()) == "as saved")
        QCOMPARE(loaded.exportFolder, QStringLiteral("/home/reader/诗"));

    // What is saved is what loads, and the database settings stay as they were.
    const QString dbConf = config.file(QStringLiteral("lumo.conf"));
    QFile conf(dbConf);
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QByteArray before = conf.readAll();
    // Closed so that the second open() further down starts reading at the first byte again.
    conf.close();
    const QFile::Permissions mode = QFile::permissions(dbConf);
    // Qt reports the current user's rights beside the owner's, so a file set with two flags reads
    // back with four.
    QCOMPARE(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    WindowSettings s = loaded;
    QWidget placed;
    placed.setGeometry(40, 30, 500, 400);
    // The bytes come from a real widget, since isGeometry() has to accept them; the widget is
    // never shown.
    s.geometry = placed.saveGeometry();
    QVERIFY(WindowSettings::isGeometry(s.geometry));
    s.notesSplit = {100, 200};
    s.exportFolder = QStringLiteral("/tmp/导出");
    // Flipped rather than set, so that the value saved differs from the one loaded in every row:
    // "as saved" goes from true to false, the others from false to true.
    s.vertical = !s.vertical;
    QVERIFY(s.save());
    // Read from disk again, so a field that save() leaves out would come back as its default and
    // fail one of the comparisons below.
    const WindowSettings again = WindowSettings::load();
    QCOMPARE(again.geometry, s.geometry);
    QCOMPARE(again.poemSplit, s.poemSplit);
    QCOMPARE(again.notesSplit, s.notesSplit);
    QCOMPARE(again.script, s.script);
    QCOMPARE(again.zoomStep, s.zoomStep);
    QCOMPARE(again.exportFolder, s.exportFolder);
    QCOMPARE(again.vertical, s.vertical);
    // Content and permissions are both compared, as a rewrite could keep the one and change the
    // other.
    QVERIFY(conf.open(QIODevice::ReadOnly));
    QCOMPARE(conf.readAll(), before);
    QCOMPARE(QFile::permissions(dbConf), mode);
    // Both settings files lie in the same directory, which is why a save could disturb its
    // neighbour at all.
    QCOMPARE(QFileInfo(WindowSettings::path()).dir().path(), QFileInfo(dbConf).dir().path());
}

void TestWindowSettings::outOfRangeWrittenBack_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sound"); // as written back; empty: the key is left out
    QTest::newRow("zoom far above") << QByteArray("zoomStep=99999") << "zoomStep"
                                    << "0";
    QTest::newRow("zoom far below") << QByteArray("zoomStep=-99999") << "zoomStep"
                                    << "0";
    // 9 is already outside the range, and it becomes 0, not the nearest step allowed.
    QTest::newRow("zoom one above") << QByteArray("zoomStep=9") << "zoomStep"
                                    << "0";
    QTest::newRow("zoom not a number") << QByteArray("zoomStep=big") << "zoomStep"
                                       << "0";
    // 99999999 fits an int, so it is a limit on the size that refuses it, not the conversion. The
    // 70 beside it is dropped with it, since half a split is of no use.
    QTest::newRow("notes pane too tall") << QByteArray("notesSplit=99999999, 70") << "notesSplit"
                                         << "";
    QTest::newRow("notes pane below nothing")
        << QByteArray("notesSplit=300, -99999") << "notesSplit"
        << "";
}

void TestWindowSettings::outOfRangeWrittenBack()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(QString, sound);
    // toneMarks goes in beside the bad line to show that the repair leaves a sound key alone.
    TestFiles::write(WindowSettings::path(), "[window]\ntoneMarks=false\n" + line + "\n");
    // Loading alone does the repair: no save() is called before the file is read again below.
    const WindowSettings loaded = WindowSettings::load();
    // Holds for the notesSplit rows as well, because their file has no zoomStep and the default is
    // 0.
    QCOMPARE(loaded.zoomStep, 0);
    QVERIFY(loaded.notesSplit.isEmpty());
    QVERIFY(!loaded.toneMarks);
    // The file holds the default now, and what else it held.
    QSettings file(WindowSettings::path(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("window"));
    const QVariant held = file.value(key);
    // QSettings returns a value with commas as a string list, which is joined again to be compared
    // as text. A key that is gone gives an invalid QVariant, whose toString() is empty and so
    // matches the empty sound of the notesSplit rows.
    QCOMPARE(held.typeId() == QMetaType::QStringList
                 ? held.toStringList().join(QStringLiteral(", "))
                 : held.toString(),
             sound);
    QCOMPARE(file.value(QStringLiteral("toneMarks")).toString(), QStringLiteral("false"));
}

void TestWindowSettings::pinyinOffUnlessTrue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("pinyin");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("no key") << QByteArray("[window]\ntoneMarks=false\n") << false;
    QTest::newRow("true") << QByteArray("[window]\npinyin=true\n") << true;
    // Case and surrounding spaces do not matter, but the word does.
    QTest::newRow("TRUE, spaced") << QByteArray("[window]\npinyin= TRUE \n") << true;
    // QVariant::toBool() would take "yes" as true, as it does any string except an empty one, "0"
    // and "false". This row therefore needs a stricter reading of the text.
    QTest::newRow("yes") << QByteArray("[window]\npinyin=yes\n") << false;
    QTest::newRow("false") << QByteArray("[window]\npinyin=false\n") << false;
}

void TestWindowSettings::pinyinOffUnlessTrue()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, pinyin);
    if (!text.isNull())
        TestFiles::write(WindowSettings::path(), text);
    WindowSettings loaded = WindowSettings::load();
    QCOMPARE(loaded.pinyin, pinyin);
    // Saving the opposite value tests writing both ways: true after the rows that load false, and
    // false after those that load true.
    loaded.pinyin = !pinyin;
    QVERIFY(loaded.save());
    QCOMPARE(WindowSettings::load().pinyin, !pinyin);
}

void TestWindowSettings::reachable_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("reachable");
    // Two screens side by side: 0..799 and 800..1999.
    QTest::newRow("on the first") << QRect(100, 100, 400, 300) << true;
    QTest::newRow("across both") << QRect(700, 100, 400, 300) << true;
    // The frame need not fit on the screens: its top left corner is on one, so the window can be
    // taken hold of.
    QTest::newRow("larger than both, from the corner") << QRect(0, 0, 5000, 4000) << true;
    QTest::newRow("right of both") << QRect(2100, 100, 400, 300) << false;
    // Only columns 1990 to 1999 are on the second screen, ten pixels, too few to count as
    // reachable.
    QTest::newRow("a sliver on the edge") << QRect(1990, 100, 400, 300) << false;
    // The frame covers rows -200 to 99, so a good part of it is visible, but its top edge, by
    // which it would be dragged, is not.
    QTest::newRow("title bar above the top") << QRect(100, -200, 400, 300) << false;
    // Ten rows, 590 to 599, remain on the screen, which is too little as well.
    QTest::newRow("below the bottom") << QRect(100, 590, 400, 300) << false;
    QTest::newRow("empty") << QRect() << false;
}

void TestWindowSettings::reachable()
{
    QFETCH(QRect, frame);
    QFETCH(bool, reachable);
    // The screens are passed in, so the result does not depend on the display of the machine that
    // runs the test.
    const QList<QRect> screens{QRect(0, 0, 800, 600), QRect(800, 0, 1200, 600)};
    QCOMPARE(WindowSettings::isReachable(frame, screens), reachable);
}

// 查看 → 底本 and the handout's choices, kept beside the rest; a file without them, or
// with values Lumo did not write, gives the defaults.
void TestWindowSettings::baseTextAndHandout()
{
    // No file exists yet, as init() has just removed it, so these are the defaults.
    WindowSettings first = WindowSettings::load();
    QCOMPARE(first.baseText, BaseText::Choice::Corpus);
    QVERIFY(first.handout == HandoutOptions());
    QVERIFY(!first.handout.tags);
    QVERIFY(!first.handout.searchMarks);
    QVERIFY(first.handout.onePage);

    first.baseText = BaseText::Choice::Anthology;
    first.handout.tags = true;
    first.handout.biography = false;
    first.handout.onePage = false;
    QVERIFY(first.save());
    const WindowSettings again = WindowSettings::load();
    QCOMPARE(again.baseText, BaseText::Choice::Anthology);
    QVERIFY(again.handout == first.handout);
    // Shows that the equality above did not merely compare two sets of defaults.
    QVERIFY(again.handout != HandoutOptions());

    // 選本 is not accepted as a stored value for baseText, and tags=1 is not read as true, since
    // tags must come out false as in the defaults.
    TestFiles::write(WindowSettings::path(),
                     "[window]\nbaseText=選本\n[handout]\ntags=1\nbiography=no\n");
    const WindowSettings odd = WindowSettings::load();
    QCOMPARE(odd.baseText, BaseText::Choice::Corpus);
    QVERIFY(odd.handout == HandoutOptions());
}

// settingsFile() builds a QWidget, which needs the QApplication that QTEST_MAIN provides.
QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
