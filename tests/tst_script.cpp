// The display script: the conversion itself, and every place of the browser and the window
// that shows a text of the collection.
#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "mainwindow/LumoMainWindow.h"
#include "tests/Fixture.h"
#include "tests/ModalAnswer.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"
#include "text/DisplayScript.h"
#include "text/ScriptListModel.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using Script = DisplayScript::Script;
// QTest::addColumn<Script>() and QFETCH carry the value through the meta-type system, so the enum
// has to be declared to it. The macro must stand at global scope, before the first use of the type
// in a column.
Q_DECLARE_METATYPE(DisplayScript::Script)

class TestScript : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void conversion_data();
    void conversion();
    void manyTextsInOneCall();
    void missingData();
    void listModel();

    void everyPlace_data();
    void everyPlace();
    void storedTextComesBack();
    void signalsCarryStoredTexts();
    void templateBiography();
    void switchReplacesPanes();
    void missingDataDisablesChoices();

private:
    void choose(Script script);
    QString poetStatus() const;
    QStringList dialogRows();

    // Created in initTestCase(), after ownSettings(), which a plain member would precede. init()
    // dereferences it before each test function and each data row.
    std::unique_ptr<TestDb> db;
};

namespace {

QByteArray storedBytes(TestDb &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    return q.next() ? q.value(0).toByteArray() : QByteArray("<none>");
}

} // namespace

void TestScript::initTestCase()
{
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

// 汉魏 and 宋; 蘇軾 (traditional) with a poem in each script, its notes in both at once;
// 陆游 (simplified) without a biography. The window opens at 蘇軾's 水調歌頭, and
// 念奴娇 is bookmarked.
void TestScript::init()
{
    // QtTest calls init() again for each data row, so bookmarks and history that one row writes
    // don't reach the next.
    Fixture::reset(*db);
    TestDb &d = *db;
    Fixture::poem(d, 1, "B", "汉魏", "0001", "曹操", "0000", "短歌行", "对酒当歌", "");
    Fixture::poem(d, 2, "E", "宋", "0001", "蘇軾", "0000", "水調歌頭", "明月幾時有，把酒問青天。",
                  "東坡词");
    Fixture::poem(d, 3, "E", "宋", "0001", "蘇軾", "0001", "念奴娇", "大江东去，浪淘尽",
                  "赤壁怀古");
    Fixture::poem(d, 4, "E", "宋", "0002", "陆游", "0000", "示儿", "死去元知万事空", "");
    Fixture::biography(d, "B", "0001", "曹操，字孟德。");
    Fixture::biography(d, "E", "0001", "蘇軾，字子瞻，號東坡居士。");
    // The text shown for a poet without a biography is itself a row of the poet table, under
    // dynasty O and number 0023. 陆游 (E, 0002) has no row here, and templateBiography() relies on
    // that.
    Fixture::biography(d, "O", "0023", Fixture::biographyTemplate());
    Fixture::historyEntry(d, "E", "0001", "0000", QDateTime::currentDateTime().addSecs(-60));
    Fixture::bookmarkRow(d, "E", "0001", "0001");
    Fixture::ready(d);
}

void TestScript::cleanup()
{
    reset();
}

// As the reader does it: the choice in the menu.
void TestScript::choose(Script script)
{
    // The enum value is the index, so the labels must keep the order Stored, Simplified,
    // Traditional: Simplified is 1 and picks 简体.
    const QString text = QStringList{"原文", "简体", "繁體"}.at(script);
    QAction *a = entry(menu(QStringLiteral("查看(&V)")), text);
    if (!a)
        QFAIL("no such choice");
    // Triggering the menu's own action takes the whole path from the window to the browser, where
    // calling setScript() directly would leave the menu's part untested.
    a->trigger();
}

// Finds the poet's message among the status bar's texts by the words 的作品共, which are written alike
// in both scripts, so one search serves all three choices.
QString TestScript::poetStatus() const
{
    for (const QString &text : statusBarTexts()) {
        if (text.contains(QStringLiteral("的作品共")))
            return text;
    }
    return QStringLiteral("<none>");
}

// Reads the first column of the bookmark dialog as the reader sees it. If the dialog holds no
// table the list stays empty.
QStringList TestScript::dialogRows()
{
    QStringList rows;
    // This must exist before modifyBookmark() is called: the dialog is modal, so the call returns
    // only once the lambda has closed it.
    ModalAnswer answer([&](QDialog *dialog, bool) {
        if (auto *table = dialog->findChild<QTableWidget *>()) {
            for (int r = 0; r < table->rowCount(); ++r)
                rows << table->item(r, 0)->text();
        }
        // Rejected, not accepted, so that looking at the rows leaves the bookmarks as they are.
        dialog->reject();
    });
    browser->modifyBookmark();
    return rows;
}

// ---- The conversion ----------------------------------------------------------------------

void TestScript::conversion_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("traditional to simplified") << DisplayScript::Simplified << "蘇軾，號東坡居士"
                                               << "苏轼，号东坡居士";
    QTest::newRow("simplified to traditional") << DisplayScript::Traditional << "大江东去，浪淘尽"
                                               << "大江東去，浪淘盡";
    QTest::newRow("mixed, as stored") << DisplayScript::Stored << "東坡词"
                                      << "東坡词";
    // Only the characters of the other script change: 東 becomes 东 while 词 is simplified already.
    // The next row is the reverse, where 東 stays and 词 becomes 詞.
    QTest::newRow("mixed to simplified") << DisplayScript::Simplified << "東坡词"
                                         << "东坡词";
    QTest::newRow("mixed to traditional") << DisplayScript::Traditional << "東坡词"
                                          << "東坡詞";
}

void TestScript::conversion()
{
    QFETCH(Script, script);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    DisplayScript display;
    QSignalSpy changed(&display, &DisplayScript::changed);
    QVERIFY(display.setScript(script));
    // A new DisplayScript starts at Stored, so choosing Stored succeeds but changes nothing and
    // must not signal. Either other script signals once.
    QCOMPARE(changed.count(), script == DisplayScript::Stored ? 0 : 1);
    QCOMPARE(display.show(stored), shown);
    // Asked again (the panes do): the same answer.
    QCOMPARE(display.show(stored), shown);
    QCOMPARE(display.show(QStringList{stored}), QStringList{shown});
    // The name the window settings keep.
    bool ok = false;
    // name() and fromName() must be inverses for each script, or a kept choice would come back as
    // another one.
    QCOMPARE(DisplayScript::fromName(DisplayScript::name(script), &ok), script);
    QVERIFY(ok);
}

void TestScript::manyTextsInOneCall()
{
    DisplayScript display;
    QVERIFY(display.setScript(DisplayScript::Traditional));
    // The empty text in the middle must keep its place: if it were dropped, 示儿 and all after it
    // would move up by one and be shown for the wrong entry.
    const QStringList stored{"陆游", "", "示儿", "苏轼", "汉魏"};
    QStringList each;
    for (const QString &text : stored)
        each << display.show(text);
    // One call with the whole list must give the same as a call for each text. The literal list
    // below then fixes the answers themselves, as both ways could be wrong alike.
    QCOMPARE(display.show(stored), each);
    QCOMPARE(each, (QStringList{"陸游", "", "示兒", "蘇軾", "漢魏"}));
    // A text holding a line break of its own is still one text.
    QCOMPARE(display.show(QStringList{"陆游\n示儿", "苏轼"}), (QStringList{"陸游\n示兒", "蘇軾"}));
    // Unknown names read as the stored script.
    bool ok = true;
    // ok starts as true, so the check after this one passes only if fromName() itself sets it to
    // false.
    QCOMPARE(DisplayScript::fromName(QStringLiteral("klingon"), &ok), DisplayScript::Stored);
    QVERIFY(!ok);
}

void TestScript::missingData()
{
    QTemporaryDir empty;
    // An empty folder in place of the conversion data. Stored needs none and stays available; the
    // other two must give a reason and refuse to be set.
    DisplayScript display(empty.path(), nullptr);
    QVERIFY(display.isAvailable(DisplayScript::Stored));
    for (Script script : {DisplayScript::Simplified, DisplayScript::Traditional}) {
        QVERIFY(!display.isAvailable(script));
        QVERIFY(!display.unavailableReason(script).isEmpty());
        QVERIFY(!display.setScript(script));
    }
    // The refused calls above leave the script where it was, and show() hands the text back
    // unchanged.
    QCOMPARE(display.script(), DisplayScript::Stored);
    QCOMPARE(display.show(QStringLiteral("蘇軾")), QStringLiteral("蘇軾"));
}

void TestScript::listModel()
{
    DisplayScript display;
    ScriptListModel model(&display);
    QStringList stored;
    // Two whole blocks and seven entries more, so that the model is checked past its first block
    // and up to its end. Each text carries its own number, which shows an entry that lands on the
    // wrong row.
    for (int i = 0; i < ScriptListModel::block * 2 + 7; ++i)
        stored << QStringLiteral("蘇軾%1").arg(i);
    model.setTexts(stored);
    const QModelIndex last = model.index(model.rowCount() - 1);
    QCOMPARE(last.data().toString(), stored.last());

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(display.setScript(DisplayScript::Simplified));
    // Not a reset, which would make a combo box's first entry current.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    // Argument 1 of dataChanged is the bottom right index: the one signal has to reach the last
    // row, or views would keep old texts below it.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), last);
    // Each position keeps its entry, in the script shown and as stored.
    for (int row : {0, 1, ScriptListModel::block + 3, int(stored.size()) - 1}) {
        // The display role follows the script, while StoredTextRole and text() keep giving the
        // database's text for the same row.
        QCOMPARE(model.index(row).data().toString(), QStringLiteral("苏轼%1").arg(row));
        QCOMPARE(model.index(row).data(ScriptListModel::StoredTextRole).toString(), stored.at(row));
        QCOMPARE(model.text(row), stored.at(row));
    }
    QVERIFY(display.setScript(DisplayScript::Stored));
    QCOMPARE(model.index(5).data().toString(), stored.at(5));
}

// ---- Every place that shows the collection ---------------------------------------------

void TestScript::everyPlace_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QStringList>("dynasties");
    QTest::addColumn<QStringList>("poets");
    QTest::addColumn<QStringList>("poems");
    QTest::addColumn<QStringList>("panes"); // poem, notes, biography
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("bookmark");

    QTest::newRow("原文") << DisplayScript::Stored << QStringList{"汉魏", "宋"}
                          << QStringList{"蘇軾", "陆游"} << QStringList{"水調歌頭", "念奴娇"}
                          << QStringList{"明月幾時有，把酒問青天。", "東坡词",
                                         "蘇軾，字子瞻，號東坡居士。"}
                          << "蘇軾的作品共2首"
                          << "宋-蘇軾-念奴娇";
    // Each row gives the same places in the same order as the first. 宋 is the same character in
    // both scripts, so only 汉魏 can show that the dynasty list is converted.
    QTest::newRow("简体") << DisplayScript::Simplified << QStringList{"汉魏", "宋"}
                          << QStringList{"苏轼", "陆游"} << QStringList{"水调歌头", "念奴娇"}
                          << QStringList{"明月几时有，把酒问青天。", "东坡词",
                                         "苏轼，字子瞻，号东坡居士。"}
                          << "苏轼的作品共2首"
                          << "宋-苏轼-念奴娇";
    QTest::newRow("繁體") << DisplayScript::Traditional << QStringList{"漢魏", "宋"}
                          << QStringList{"蘇軾", "陸游"} << QStringList{"水調歌頭", "念奴嬌"}
                          << QStringList{"明月幾時有，把酒問青天。", "東坡詞",
                                         "蘇軾，字子瞻，號東坡居士。"}
                          << "蘇軾的作品共2首"
                          << "宋-蘇軾-念奴嬌";
}

void TestScript::everyPlace()
{
    QFETCH(Script, script);
    QFETCH(QStringList, dynasties);
    QFETCH(QStringList, poets);
    QFETCH(QStringList, poems);
    QFETCH(QStringList, panes);
    QFETCH(QString, status);
    QFETCH(QString, bookmark);

    build();
    // Chosen after build(), so this first half tests the switch of a window whose lists and panes
    // are already filled.
    choose(script);
    QCOMPARE(browser->displayScript()->script(), script);
    QComboBox *dynastyBox = Fixture::box(*browser, "dynasty");
    QComboBox *poetBox = Fixture::box(*browser, "poet");
    QComboBox *poemBox = Fixture::box(*browser, "caption");
    QCOMPARE(items(dynastyBox), dynasties);
    QCOMPARE(items(poetBox), poets);
    QCOMPARE(items(poemBox), poems);
    // The entries on show stay the current ones.
    QCOMPARE(dynastyBox->currentIndex(), 1);
    QCOMPARE(poemBox->currentIndex(), 0);
    QCOMPARE(poemBox->currentText(), poems.at(0));
    // Poem, notes, biography: the order of the panes column in everyPlace_data().
    const QStringList shown{Fixture::pane(*browser, "Poem"), Fixture::pane(*browser, "Memo"),
                            Fixture::pane(*browser, "Poet")};
    QCOMPARE(shown, panes);
    QCOMPARE(poetStatus(), status);
    QCOMPARE(bookmarkTexts(), QStringList{bookmark});
    QCOMPARE(dialogRows(), QStringList{bookmark});
    // Export writes what the panes hold.
    QVERIFY(exporter()->exportText().startsWith(panes.at(0)));

    // A window started afresh in this script shows the same from its first fill.
    window->close();
    destroyWindow();
    // There is no choose() after this build(): the script has to come from the settings that the
    // first window kept.
    build();
    QCOMPARE(items(Fixture::box(*browser, "poet")), poets);
    QCOMPARE(Fixture::pane(*browser, "Poet"), panes.at(2));
    QCOMPARE(poetStatus(), status);
    QCOMPARE(bookmarkTexts(), QStringList{bookmark});
}

void TestScript::storedTextComesBack()
{
    build();
    const QStringList before = items(Fixture::box(*browser, "poet"));
    // Passing through both scripts shows whether each change starts from the stored text. The
    // notes 東坡词 become 东坡词, then 東坡詞; converting what is shown could not bring back the mixed
    // original.
    choose(DisplayScript::Simplified);
    choose(DisplayScript::Traditional);
    choose(DisplayScript::Stored);

    // The bytes as the database holds them, the mixed-script notes too.
    QCOMPARE(Fixture::pane(*browser, "Memo").toUtf8(),
             storedBytes(*db, "SELECT memo FROM poem WHERE id = 2"));
    QCOMPARE(Fixture::pane(*browser, "Poem").toUtf8(),
             storedBytes(*db, "SELECT content FROM poem WHERE id = 2"));
    QCOMPARE(
        Fixture::pane(*browser, "Poet").toUtf8(),
        storedBytes(*db, "SELECT content FROM poet WHERE dynastyno = 'E' AND poetno = '0001'"));
    QCOMPARE(items(Fixture::box(*browser, "poet")), before);
    QCOMPARE(Fixture::box(*browser, "caption")->itemText(1).toUtf8(),
             storedBytes(*db, "SELECT caption FROM tsc WHERE id = 3"));
    QCOMPARE(poetStatus(), QStringLiteral("蘇軾的作品共2首"));
    QCOMPARE(bookmarkTexts(), QStringList{"宋-蘇軾-念奴娇"});
}

void TestScript::signalsCarryStoredTexts()
{
    build();
    choose(DisplayScript::Simplified);
    // Connected after the switch of script, so the log holds just what the choices below send.
    SignalLog log(browser);
    QSignalSpy select(window.get(), &LumoMainWindow::selectBookmark);

    // The reader's choice by position: the stored list's position, and its stored name.
    Fixture::choose(*browser, "poet", 0);
    // The box shows 苏轼 at this position, but the signal must carry 蘇軾, the name the database
    // knows.
    QCOMPARE(log.last("poetCount"), QStringLiteral("蘇軾,2"));
    Fixture::choose(*browser, "caption", 1);
    QCOMPARE(log.last("poemIndex"), QStringLiteral("3"));
    QSqlQuery newest = db->exec(
        QStringLiteral("SELECT dynastyno, poetno, poemno FROM history ORDER BY id DESC LIMIT 1"));
    // init() left one history row, for poem 0000. The newest being 0001 proves that the choice of
    // 念奴娇 wrote a row of its own, with the right code.
    QVERIFY(newest.next());
    QCOMPARE(newest.value(2).toString(), QStringLiteral("0001"));

    browser->bookmark();
    QCOMPARE(log.bookmarkLists.last().value(0).text, QStringLiteral("宋-蘇軾-念奴娇"));
    // The bookmarks follow the menu's four fixed entries, so position 4 is the first of them.
    menu(QStringLiteral("书签(&B)"))->actions().at(4)->trigger();
    QCOMPARE(select.count(), 1);
    QCOMPARE(select.at(0).at(0).value<Bookmark>(), Bookmark("E", "0001", "0001", "宋-蘇軾-念奴娇"));

    // The dialog hands back the bookmark as stored, though it shows another text.
    QTableWidget *table = nullptr;
    {
        ModalAnswer answer([&](QDialog *dialog, bool) {
            table = dialog->findChild<QTableWidget *>();
            QCOMPARE(table->item(0, 0)->text(), QStringLiteral("宋-苏轼-念奴娇"));
            table->item(0, 0)->setCheckState(Qt::Checked);
            dialog->accept();
        });
        browser->modifyBookmark();
    }
    // Shows that the lambda ran and found the table. The dialog may be gone by now, so the pointer
    // is only compared with null and not followed.
    QVERIFY(table);
    // Accepting with the row checked deletes its bookmark, though the text of the row is not the
    // stored one.
    QCOMPARE(db->count("bookmark"), 0);
}

void TestScript::templateBiography()
{
    build();
    choose(DisplayScript::Traditional);
    SignalLog log(browser);
    // Position 1 is 陆游, the poet without a biography, so the pane falls back to the template with
    // his name in it.
    Fixture::choose(*browser, "poet", 1);
    // The name goes in as stored, then the whole text is converted.
    QCOMPARE(Fixture::pane(*browser, "Poet"), QStringLiteral("本站尚未收錄這位詩人“陸游”的生平。"));
    QCOMPARE(log.last("poetCount"), QStringLiteral("陆游,1"));
    QCOMPARE(poetStatus(), QStringLiteral("陸游的作品共1首"));
    choose(DisplayScript::Stored);
    QCOMPARE(Fixture::pane(*browser, "Poet"), Fixture::templateFor(QStringLiteral("陆游")));
}

void TestScript::switchReplacesPanes()
{
    build();
    auto *poem = browser->findChild<QTextEdit *>(QStringLiteral("Poem"));
    poem->setFocus();
    QTest::keyClicks(poem, QStringLiteral("abc"));
    QVERIFY(Fixture::pane(*browser, "Poem").contains(QLatin1String("abc")));
    choose(DisplayScript::Simplified);
    // As showing another poem does: the reader's edits go.
    QCOMPARE(Fixture::pane(*browser, "Poem"), QStringLiteral("明月几时有，把酒问青天。"));
    // Typed again after the first switch, so that going back to Stored is shown to replace edits
    // too.
    QTest::keyClicks(poem, QStringLiteral("xyz"));
    choose(DisplayScript::Stored);
    QCOMPARE(Fixture::pane(*browser, "Poem"), QStringLiteral("明月幾時有，把酒問青天。"));
}

void TestScript::missingDataDisablesChoices()
{
    QTemporaryDir empty;
    // Set before build(), because the window looks for the conversion data while it is made.
    setVariable("LUMO_OPENCC_DATA", empty.path().toUtf8());
    // Kept from a run that had the data.
    {
        // The braces end the life of this QSettings before build(): its destructor writes the
        // value out, and the window then finds a script it cannot show.
        QSettings kept(configFile(QStringLiteral("window.conf")), QSettings::IniFormat);
        kept.setValue(QStringLiteral("window/script"), QStringLiteral("simplified"));
    }
    build();
    restoreVariables();

    QMenu *view = menu(QStringLiteral("查看(&V)"));
    // QMenu shows no tooltips of its actions unless told to, and here the tooltip is where the
    // reader learns why a choice is disabled.
    QVERIFY(view->toolTipsVisible());
    // popup() returns at once, where exec() would block the test until the menu closed.
    view->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // The three script choices are the menu's first entries, in the order 原文, 简体, 繁體.
    const QList<QAction *> choices = view->actions().mid(0, 3);
    QVERIFY(choices.at(0)->isEnabled());
    QVERIFY(choices.at(0)->isChecked());
    for (QAction *choice : choices.mid(1)) {
        QVERIFY2(!choice->isEnabled(), qPrintable(choice->text()));
        QVERIFY2(choice->toolTip().contains(QLatin1String("OpenCC")),
                 qPrintable(choice->toolTip()));
    }
    view->hide();
    // 原文 works: the stored texts, nothing converted.
    QCOMPARE(browser->displayScript()->script(), DisplayScript::Stored);
    QCOMPARE(items(Fixture::box(*browser, "poet")), (QStringList{"蘇軾", "陆游"}));
    // Even when triggered from code, the disabled 繁體 must move neither the script nor the check
    // mark.
    choices.at(2)->trigger();
    QCOMPARE(browser->displayScript()->script(), DisplayScript::Stored);
    QVERIFY(choices.at(0)->isChecked());
    QCOMPARE(Fixture::pane(*browser, "Poem"), QStringLiteral("明月幾時有，把酒問青天。"));
}

// Widgets need a QApplication, which QTEST_MAIN makes in a program that uses Qt Widgets; the
// guiless main would not do here.
QTEST_MAIN(TestScript)
#include "tst_script.moc"
