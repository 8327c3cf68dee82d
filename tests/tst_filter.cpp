// Lists that narrow as the reader types: typing into the browser's poet and poem lists
// (the filter alone: logic/tst_listfilter).
#include "app/connectdatabase.h"
#include "browser/EntryDelegate.h"
#include "browser/FilterPopup.h"
#include "browser/ListFilter.h"
#include "browser/LumoWidget.h"
#include "tests/Fixture.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"
#include "text/DisplayScript.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListView>
#include <QtTest>

#include <memory>

namespace {

// Where a key goes, as the application delivers it: to the open popup's focus, else to
// the list.
QWidget *receiver(QComboBox *box)
{
    // A popup in which no widget has the focus receives the key itself.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return box;
}

// Typed on the keyboard, one key per character.
void typeKeys(QComboBox *box, const QString &text)
{
    // The receiver is looked up anew for each character, because the first one typed may open the
    // popup that must get the next. Qt's codes for letter keys are those of the capitals, so "i"
    // is sent as Key_I with the text "i"; for a Han character it is the text that counts.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, receiver(box), Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Goes to the open popup if there is one, else to the list, so the same key can mean different
// things: Down moves within the narrowed rows or steps the closed list.
void press(QComboBox *box, Qt::Key key)
{
    QTest::keyClick(receiver(box), key);
}

// What an input method sends when the reader picks a candidate.
void commit(QComboBox *box, const QString &text)
{
    // Carries committed text without any preedit, and is delivered before the call returns, so
    // callers can look at the popup right away.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(receiver(box), &event);
}

// Null if the list has no such child, which is why tests check the result before using it.
FilterPopup *popupOf(QComboBox *box)
{
    return box->findChild<FilterPopup *>(QStringLiteral("filterPopup"));
}

// Reads the model behind the popup's view, so the result holds the narrowed rows in the order on
// screen.
QStringList shown(FilterPopup *popup)
{
    QStringList rows;
    const QAbstractItemModel *model = popup->view()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

QString filterText(FilterPopup *popup)
{
    return popup->findChild<QLabel *>(QStringLiteral("filterText"))->text();
}

} // namespace

// Most checks come in pairs: the right entries must show, and nothing may have been chosen, which
// the signal log, the current index and the history table reveal together. Tests build their
// window with browser() on a database that init() has emptied.
class TestFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void typing_data();
    void typing();
    void backspaceAndEscape();
    void sameAsWholeList_data();
    void sameAsWholeList();
    void closedWithoutChoice_data();
    void closedWithoutChoice();
    void keysNoLongerChoose();
    void entriesWithNotes_data();
    void entriesWithNotes();

private:
    // A browser on 宋's poets and 苏轼's poems, with an older reading of 陆游's poem.
    std::unique_ptr<LumoWidget> browser();
    // One string for each reading, such as "B/0001/0000", without its time, so that two runs can
    // be compared.
    QStringList historyKeys();

    std::unique_ptr<TestDb> db;
};

void TestFilter::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
}

void TestFilter::init()
{
    Fixture::reset(*db);
}

// Gives the tests fixed numbers to rely on. The poets of 宋 stand at 苏轼 0, 陆游 1, 蘇軾 2, 苏辙 3, 王苏 4,
// 苏过 5, with 5, 1, 1, 1, 3 and 2 poems. Changing a poem here shifts the ranking, the positions and
// the counts expected further down.
std::unique_ptr<LumoWidget> TestFilter::browser()
{
    TestDb &d = *db;
    Fixture::poem(d, 1, "A", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(d, 2, "B", "宋", "0001", "苏轼", "0000", "水调歌头");
    Fixture::poem(d, 3, "B", "宋", "0001", "苏轼", "0001", "念奴娇", "凭高眺远，见长空万里。");
    Fixture::poem(d, 4, "B", "宋", "0001", "苏轼", "0002", "It's");
    // Shares its opening words with poem 2 but in the traditional script, so one typed text has to
    // find both.
    Fixture::poem(d, 5, "B", "宋", "0001", "苏轼", "0003", "水調歌頭·明月幾時有");
    // The same title twice: each shows its first clause, which the typed text matches.
    Fixture::poem(d, 6, "B", "宋", "0001", "苏轼", "0004", "念奴娇", "大江东去，浪淘尽。");
    Fixture::poem(d, 7, "B", "宋", "0002", "陆游", "0000", "示儿");
    Fixture::poem(d, 8, "B", "宋", "0003", "蘇軾", "0000", "赤壁賦");
    Fixture::poem(d, 9, "B", "宋", "0004", "苏辙", "0000", "怀渑池寄子瞻兄");
    // 苏 inside a name, with more poems than two whose names begin with it.
    for (int i = 0; i < 3; ++i)
        Fixture::poem(d, 10 + i, "B", "宋", "0005", "王苏", QStringLiteral("000%1").arg(i),
                      QStringLiteral("题%1").arg(i));
    for (int i = 0; i < 2; ++i)
        Fixture::poem(d, 13 + i, "B", "宋", "0006", "苏过", QStringLiteral("000%1").arg(i),
                      QStringLiteral("诗%1").arg(i));
    Fixture::biography(d, "O", "0023", Fixture::biographyTemplate());
    Fixture::historyEntry(d, "B", "0002", "0000", QDateTime::currentDateTime().addSecs(-120));
    // The later of the two readings, so the window opens on 苏轼 and his first poem, and both lists
    // start at index 0.
    Fixture::historyEntry(d, "B", "0001", "0000", QDateTime::currentDateTime().addSecs(-60));
    Fixture::ready(d);
    auto w = std::make_unique<LumoWidget>(connectReader(), nullptr, "Lumo Widget");
    w->resize(900, 600);
    w->initialize();
    // Focus and popups need a window that is on screen.
    w->show();
    return w;
}

QStringList TestFilter::historyKeys()
{
    QStringList keys;
    // In the order of insertion, so a new reading appears at the end.
    QSqlQuery q =
        db->exec(QStringLiteral("SELECT dynastyno, poetno, poemno FROM history ORDER BY id"));
    while (q.next())
        keys << q.value(0).toString() + '/' + q.value(1).toString() + '/' + q.value(2).toString();
    return keys;
}

void TestFilter::typing_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("fromOpenList"); // typed while the list's own popup is open
    QTest::addColumn<QStringList>("keys"); // typed pieces; "=" before a piece: a commit
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<DisplayScript::Script>("script");

    const DisplayScript::Script stored = DisplayScript::Stored;
    // Names that begin with the text first, then the rest, each by poems, most first,
    // and in list order when equal.
    QTest::newRow("Han keys") << "poet" << false << QStringList{"苏"} << "苏"
                              << QStringList{"苏轼", "苏过", "蘇軾", "苏辙", "王苏"} << stored;
    // Typed in one script, found in both: 苏轼 with five poems comes before 蘇軾 with one.
    QTest::newRow("input-method commit, traditional")
        << "poet" << false << QStringList{"=蘇軾"} << "蘇軾" << QStringList{"苏轼", "蘇軾"}
        << stored;
    // Successive commits add up to one text; the second does not replace the first.
    QTest::newRow("input-method commits, simplified")
        << "poet" << false << QStringList{"=苏", "=轼"} << "苏轼" << QStringList{"苏轼", "蘇軾"}
        << stored;
    // Upper and lower case make no difference: "it" finds "It's".
    QTest::newRow("Latin keys") << "caption" << false << QStringList{"it"} << "it"
                                << QStringList{"It's"} << stored;
    QTest::newRow("both scripts in titles")
        << "caption" << false << QStringList{"=水調"} << "水調"
        << QStringList{"水调歌头", "水調歌頭·明月幾時有"} << stored;
    // The typed words stand in neither of the two equal titles, only in the first clause shown
    // with the second one.
    QTest::newRow("a title's first clause")
        << "caption" << false << QStringList{"=大江"} << "大江" << QStringList{"念奴娇"} << stored;
    // The poem list keeps its order.
    QTest::newRow("titles in list order") << "caption" << false << QStringList{"=念"} << "念"
                                          << QStringList{"念奴娇", "念奴娇"} << stored;
    // The list's own popup has to give way to the narrowed one.
    QTest::newRow("into the open list") << "caption" << true << QStringList{"=念"} << "念"
                                        << QStringList{"念奴娇", "念奴娇"} << stored;
    // The popup stays open with no rows, so the reader can still correct the text.
    QTest::newRow("no match") << "poet" << false << QStringList{"=李"} << "李" << QStringList{}
                              << stored;
    // Shown in another script, the same entries match.
    QTest::newRow("shown in traditional script")
        << "poet" << false << QStringList{"=苏"} << "苏"
        << QStringList{"蘇軾", "蘇過", "蘇軾", "蘇轍", "王蘇"} << DisplayScript::Traditional;
    // The text is traditional while the entries are shown simplified, so the match cannot depend
    // on the script on show.
    QTest::newRow("shown in simplified script")
        << "caption" << false << QStringList{"=歌頭"} << "歌頭"
        << QStringList{"水调歌头", "水调歌头·明月几时有"} << DisplayScript::Simplified;
}

void TestFilter::typing()
{
    QFETCH(QString, list);
    QFETCH(bool, fromOpenList);
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QFETCH(DisplayScript::Script, script);

    auto w = browser();
    // Set before the log and the snapshots are taken, so that whatever the change of script sets
    // off is not blamed on the typing.
    QVERIFY(w->displayScript()->setScript(script));
    QComboBox *box = Fixture::box(*w, list.toLatin1().constData());
    const int current = box->currentIndex();
    const QStringList history = historyKeys();
    // Created once the window is ready, so signals from filling the lists at the start are not
    // recorded.
    SignalLog log(w.get());
    log.addList(box);
    box->setFocus();
    if (fromOpenList) {
        box->showPopup();
        QVERIFY(box->view()->isVisible());
    }
    for (const QString &piece : keys) {
        if (piece.startsWith('='))
            commit(box, piece.mid(1));
        else
            typeKeys(box, piece);
    }

    FilterPopup *popup = popupOf(box);
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    // Two popups of one list must not be open together, also when typing began in the list's own.
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(popup->filter()->text(), text);
    QVERIFY(filterText(popup).contains(text));
    QCOMPARE(shown(popup), entries);
    // The first match is preselected, so Enter can take it at once; without matches there is no
    // current row.
    QCOMPARE(popup->view()->currentIndex().row(), entries.isEmpty() ? -1 : 0);
    // Typing chooses nothing, and the list stays a list.
    QCOMPARE(log.entries, QStringList());
    // Narrowing must leave the list, its choice and the readings as they were until an entry is
    // picked.
    QCOMPARE(box->currentIndex(), current);
    QCOMPARE(historyKeys(), history);
    QVERIFY(!box->isEditable());
}

void TestFilter::backspaceAndEscape()
{
    auto w = browser();
    QComboBox *box = Fixture::box(*w, "poet");
    SignalLog log(w.get());
    log.addList(box);
    box->setFocus();
    commit(box, QStringLiteral("苏轼"));
    FilterPopup *popup = popupOf(box);
    QVERIFY(popup);
    QCOMPARE(shown(popup), QStringList({"苏轼", "蘇軾"}));

    // Takes off one character, and the wider text brings back entries that had dropped out: from
    // two to five.
    press(box, Qt::Key_Backspace);
    QCOMPARE(popup->filter()->text(), QStringLiteral("苏"));
    // Translated through the popup itself, so the expected label follows whatever language is
    // loaded. The 5 is the number of matches.
    QCOMPARE(filterText(popup), popup->tr("筛选：%1（%2项）").arg("苏").arg(5));
    QCOMPARE(shown(popup), QStringList({"苏轼", "苏过", "蘇軾", "苏辙", "王苏"}));
    // With the text gone the whole list shows, at the entry on show.
    press(box, Qt::Key_Backspace);
    QVERIFY(popup->isVisible());
    QCOMPARE(shown(popup).size(), box->count());
    // position() turns a row of the popup into an index of the whole list. The two differ while
    // the entries are ranked, so rows must not be compared directly.
    QCOMPARE(popup->filter()->position(popup->view()->currentIndex().row()), box->currentIndex());
    // Typing goes on in the popup that stayed open with an empty text.
    typeKeys(box, QStringLiteral("游"));
    QCOMPARE(shown(popup), QStringList({"陆游"}));

    press(box, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    // Escape also drops the text; otherwise the next key would be added to the old one.
    QCOMPARE(popup->filter()->text(), QString());
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(box->currentText(), QStringLiteral("苏轼"));
    // The next key starts a new text.
    typeKeys(box, QStringLiteral("辙"));
    QCOMPARE(popup->filter()->text(), QStringLiteral("辙"));
    QCOMPARE(shown(popup), QStringList({"苏辙"}));
}

void TestFilter::sameAsWholeList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("downs"); // rows moved down in the narrowed list
    QTest::addColumn<bool>("click"); // else Enter
    QTest::addColumn<int>("position"); // the entry in the whole list
    QTest::addColumn<DisplayScript::Script>("script");

    const DisplayScript::Script stored = DisplayScript::Stored;
    // Ranked: 苏轼, 苏过, 蘇軾, 苏辙, then 王苏.
    QTest::newRow("poet, Enter") << "poet"
                                 << "蘇" << 2 << false << 2 << stored;
    // A single match, in row 0 of the popup, yet entry 3 of the whole list.
    QTest::newRow("poet, click") << "poet"
                                 << "苏辙" << 0 << true << 3 << stored;
    // Matches the entries 0 and 3, so one step down reaches 3. Mixing up popup row and list index
    // would choose 1.
    QTest::newRow("poem, Enter") << "caption"
                                 << "水" << 1 << false << 3 << stored;
    // Both copies of the repeated title match, at 1 and 4; the click takes the first.
    QTest::newRow("poem, click") << "caption"
                                 << "奴" << 0 << true << 1 << stored;
    // The entry on show, chosen again, is read again as from the whole list.
    QTest::newRow("current poem") << "caption"
                                  << "头" << 0 << false << 0 << stored;
    // Ranked as in the stored script: three steps down lead to 苏辙, shown as 蘇轍, at index 3 of the
    // whole list.
    QTest::newRow("poet shown in traditional script")
        << "poet"
        << "苏" << 3 << false << 3 << DisplayScript::Traditional;
}

// Picks the same entry twice, first from the whole list and then from the narrowed one, and asks
// for the same signals, readings and panes. The first run is the reference, so no expected signal
// sequence has to be written down.
void TestFilter::sameAsWholeList()
{
    QFETCH(QString, list);
    QFETCH(QString, text);
    QFETCH(int, downs);
    QFETCH(bool, click);
    QFETCH(int, position);
    QFETCH(DisplayScript::Script, script);

    QStringList logs[2];
    QStringList histories[2];
    QString panes[2];
    for (const bool narrowed : {false, true}) {
        // Both runs must start from the same readings; init() has emptied the tables just once for
        // the row.
        Fixture::reset(*db);
        auto w = browser();
        QVERIFY(w->displayScript()->setScript(script));
        QComboBox *box = Fixture::box(*w, list.toLatin1().constData());
        SignalLog log(w.get());
        for (const char *name : {"dynasty", "poet", "caption"})
            log.addList(Fixture::box(*w, name));
        box->setFocus();
        if (narrowed) {
            commit(box, text);
            FilterPopup *popup = popupOf(box);
            QVERIFY(popup);
            for (int i = 0; i < downs; ++i)
                press(box, Qt::Key_Down);
            const QModelIndex at = popup->view()->currentIndex();
            // Makes sure the steps led to the intended entry before it is chosen, so a wrong
            // ranking is not mistaken for a wrong choice.
            QCOMPARE(popup->filter()->position(at.row()), position);
            // The rectangle of a row is given in viewport coordinates, so the click has to go to
            // the viewport and not to the view.
            if (click)
                QTest::mouseClick(popup->view()->viewport(), Qt::LeftButton, {},
                                  popup->view()->visualRect(at).center());
            else
                press(box, Qt::Key_Return);
            QVERIFY(!popup->isVisible());
        } else {
            // The list's own popup, as the reader opens it.
            box->showPopup();
            // Moves the selection without choosing; the Return that follows makes the choice.
            box->view()->setCurrentIndex(box->model()->index(position, 0));
            QTest::keyClick(box->view(), Qt::Key_Return);
            QVERIFY(!box->view()->isVisible());
        }
        // The flag serves as the index: 0 for the whole list, 1 for the narrowed one.
        logs[narrowed] = log.entries;
        histories[narrowed] = historyKeys();
        panes[narrowed] = Fixture::pane(*w, "Poem") + '|' + Fixture::pane(*w, "Poet");
        QCOMPARE(box->currentIndex(), position);
    }
    // Without this check two empty logs would count as equal.
    QVERIFY(logs[0].contains(QStringLiteral("%1.activated(%2)").arg(list).arg(position)));
    QCOMPARE(logs[1], logs[0]);
    QCOMPARE(histories[1], histories[0]);
    QCOMPARE(panes[1], panes[0]);
}

void TestFilter::closedWithoutChoice_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");

    QTest::newRow("Escape") << "caption"
                            << "水"
                            << "escape";
    QTest::newRow("a click elsewhere") << "poet"
                                       << "苏"
                                       << "close";
    QTest::newRow("Enter without a match") << "poet"
                                           << "李"
                                           << "enter";
}

void TestFilter::closedWithoutChoice()
{
    QFETCH(QString, list);
    QFETCH(QString, text);
    QFETCH(QString, how);

    auto w = browser();
    QComboBox *box = Fixture::box(*w, list.toLatin1().constData());
    const QStringList history = historyKeys();
    const QString poem = Fixture::pane(*w, "Poem");
    SignalLog log(w.get());
    for (const char *name : {"dynasty", "poet", "caption"})
        log.addList(Fixture::box(*w, name));
    box->setFocus();
    commit(box, text);
    FilterPopup *popup = popupOf(box);
    QVERIFY(popup);
    // Moves off the preselected row where there is a second one, so that closing is shown to
    // discard a moved selection as well. For "李" there is no row to move to.
    press(box, Qt::Key_Down);
    if (how == QLatin1String("escape"))
        press(box, Qt::Key_Escape);
    else if (how == QLatin1String("enter"))
        press(box, Qt::Key_Return);
    else
        popup->close();

    QVERIFY(!popup->isVisible());
    QCOMPARE(popup->filter()->text(), QString());
    QCOMPARE(log.entries, QStringList());
    // The entry that was current when the window opened.
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(Fixture::pane(*w, "Poem"), poem);
    QCOMPARE(historyKeys(), history);
}

// A letter used to jump to the first entry beginning with it and choose it; it only
// narrows now. The arrow keys still step through the list and choose, as ever.
void TestFilter::keysNoLongerChoose()
{
    auto w = browser();
    QComboBox *box = Fixture::box(*w, "caption");
    const QStringList history = historyKeys();
    SignalLog log(w.get());
    log.addList(box);
    box->setFocus();
    typeKeys(box, QStringLiteral("i"));
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(historyKeys(), history);
    QVERIFY(popupOf(box));
    QCOMPARE(shown(popupOf(box)), QStringList{"It's"});
    // With the popup closed, the next key goes to the list itself.
    press(box, Qt::Key_Escape);

    press(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(log.entries.contains(QStringLiteral("caption.activated(1)")));
    // Stepping with the arrow adds one reading, that of the poem now shown.
    QCOMPARE(historyKeys().size(), history.size() + 1);
}

void TestFilter::entriesWithNotes_data()
{
    QTest::addColumn<DisplayScript::Script>("script");
    QTest::addColumn<QStringList>("dynasties");
    QTest::addColumn<QStringList>("poems");
    // The title that occurs twice carries its first clause in brackets to tell the two apart; the
    // others stand alone.
    QTest::newRow("as stored") << DisplayScript::Stored
                               << QStringList{"唐（1人，1首）", "宋（6人，13首）"}
                               << QStringList{"水调歌头", "念奴娇（凭高眺远）", "It's",
                                              "水調歌頭·明月幾時有", "念奴娇（大江东去）"};
    // The counts are the window's own words, which stay as they are.
    QTest::newRow("traditional") << DisplayScript::Traditional
                                 << QStringList{"唐（1人，1首）", "宋（6人，13首）"}
                                 << QStringList{"水調歌頭", "念奴嬌（憑高眺遠）", "It's",
                                                "水調歌頭·明月幾時有", "念奴嬌（大江東去）"};
}

// What the delegate draws after an entry: a dynasty's poets and poems, a repeated title's
// first clause, in the script on show. The entries themselves stay the stored names.
void TestFilter::entriesWithNotes()
{
    QFETCH(DisplayScript::Script, script);
    QFETCH(QStringList, dynasties);
    QFETCH(QStringList, poems);

    auto w = browser();
    QVERIFY(w->displayScript()->setScript(script));
    // Asks the delegate for the text it would draw, so the notes can be compared without looking
    // at pixels.
    const auto drawn = [](QComboBox *box) {
        QStringList texts;
        for (int r = 0; r < box->count(); ++r)
            texts << EntryDelegate::shownText(box->model()->index(r, 0));
        return texts;
    };
    QComboBox *dynasty = Fixture::box(*w, "dynasty");
    QComboBox *caption = Fixture::box(*w, "caption");
    QCOMPARE(drawn(dynasty), dynasties);
    QCOMPARE(drawn(caption), poems);
    QVERIFY(qobject_cast<EntryDelegate *>(caption->itemDelegate()));
    // The narrowed list needs the same delegate, or its equal titles could not be told apart.
    QVERIFY(qobject_cast<EntryDelegate *>(popupOf(caption)->view()->itemDelegate()));
    // The item's own text is the name without the counts, though in the script on show.
    QCOMPARE(dynasty->itemText(1), w->displayScript()->show(QStringLiteral("宋")));
    // Index 4 is the second of the two equal titles; its current text must not include the clause.
    caption->setCurrentIndex(4);
    QCOMPARE(caption->currentText(), w->displayScript()->show(QStringLiteral("念奴娇")));
    // A bookmark of the repeated title keeps the title alone.
    SignalLog log(w.get());
    Fixture::choose(*w, "caption", 4);
    w->addBookmark();
    // The same stored names are expected in both rows, so a bookmark takes on neither the clause
    // nor the script on show.
    QCOMPARE(log.bookmarkLists.value(0).value(0).text, QStringLiteral("宋-苏轼-念奴娇"));
}

QTEST_MAIN(TestFilter)
#include "tst_filter.moc"
