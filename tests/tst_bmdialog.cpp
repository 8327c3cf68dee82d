/*
 * Drives the bookmark dialog through its own widgets and compares what it shows and returns. A
 * list goes in through setBookmarks, ticks are set on the table's items, and checkedBookmarks is
 * read once the dialog has closed. The table and buttons are found as children of the dialog, by
 * type and label, so the tests depend on there being one table and on the exact button texts. Each
 * function ending in _data supplies the rows for the test it is named after, which runs once per
 * row with a new dialog.
 */
#include "dialogs/BMDialog.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

// The dialog touches no database: it shows a list and reports a choice.
class TestBMDialog : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void fitsItsColumn_data();
    void fitsItsColumn();
    void choice_data();
    void choice();
};

namespace {

const Bookmark jingye(QStringLiteral("T"), QStringLiteral("0001"), QStringLiteral("0001"),
                      QStringLiteral("唐-李白-静夜思"));
// This bookmark and the next have the same text and differ only in poem code, so a dialog that
// identified rows by their text would mix them up.
const Bookmark duzhuoA(QStringLiteral("T"), QStringLiteral("0001"), QStringLiteral("0002"),
                       QStringLiteral("唐-李白-月下独酌"));
const Bookmark duzhuoB(QStringLiteral("T"), QStringLiteral("0001"), QStringLiteral("0003"),
                       QStringLiteral("唐-李白-月下独酌"));

// Compares the whole label, including the & that marks the shortcut key, and gives null if no
// button matches. The dialog keeps ownership. choice() clicks the result unchecked and relies on
// the labels that layout() verifies.
QPushButton *button(BMDialog &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

void TestBMDialog::layout()
{
    BMDialog dialog(nullptr, "bmdialog");
    dialog.setBookmarks({jingye, duzhuoA});

    QCOMPARE(dialog.objectName(), QStringLiteral("bmdialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Lumo Qt版"));
    QVERIFY(dialog.isModal());
    QVERIFY(button(dialog, QStringLiteral("删除(&D)")));
    QVERIFY(button(dialog, QStringLiteral("取消(&C)")));

    auto *table = dialog.findChild<QTableWidget *>();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 1);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->columnWidth(0), 300);
    for (int row = 0; row < 2; ++row) {
        QTableWidgetItem *item = table->item(row, 0);
        QVERIFY(item);
        QCOMPARE(item->text(), row == 0 ? jingye.text : duzhuoA.text);
        // The flags are compared as a whole, so an item that could also be edited or selected
        // would fail: a row can be ticked and nothing else.
        QCOMPARE(item->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        QCOMPARE(item->checkState(), Qt::Unchecked);
    }

    // A second list replaces the first.
    dialog.setBookmarks({duzhuoB});
    // The table pointer was fetched before the second call, so this also requires setBookmarks to
    // refill the same widget and not to build a new one.
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), duzhuoB.text);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
}

void TestBMDialog::fitsItsColumn_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("three") << 3;
    QTest::newRow("2,000") << 2000;
}

// The dialog opens wide enough for its column, and the user may make it larger.
void TestBMDialog::fitsItsColumn()
{
    QFETCH(int, rows);
    BookmarkList list;
    for (int i = 0; i < rows; ++i)
        list.append(
            Bookmark("T", "0001", QString::number(i), QStringLiteral("唐-李白-诗%1").arg(i)));
    BMDialog dialog(nullptr, "bmdialog");
    dialog.setBookmarks(list);
    dialog.show();
    // Geometry and scroll bar visibility are settled only once the window is on screen, so the
    // measurements wait for it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *table = dialog.findChild<QTableWidget *>();
    QVERIFY(table);
    // Three rows must fit without a vertical scroll bar; 2000 must bring one.
    QCOMPARE(table->verticalScrollBar()->isVisible(), rows > 3);
    // The viewport excludes the frame and a visible scroll bar. With 2000 rows the dialog
    // therefore has to be wider than for 3 to keep the same 300 pixels free.
    QVERIFY2(table->viewport()->width() >= 300,
             qPrintable(QString::number(table->viewport()->width())));
    QVERIFY(table->columnWidth(0) >= 300);
    QVERIFY(table->columnWidth(0) <= table->viewport()->width());
    QVERIFY(dialog.frameGeometry().height() <= dialog.screen()->availableGeometry().height());

    QVERIFY(dialog.isSizeGripEnabled());
    QVERIFY(dialog.maximumWidth() > dialog.width() && dialog.maximumHeight() > dialog.height());
    dialog.resize(dialog.width() + 200, dialog.height() + 100);
    // The resize reaches the table through later layout events, so the comparison is retried until
    // the column has caught up with the viewport.
    QTRY_COMPARE(table->columnWidth(0), table->viewport()->width());
    // The viewport had at least 300 pixels and the dialog gained 200, so the column has to reach
    // 500: all of the extra width goes to it.
    QVERIFY(table->columnWidth(0) >= 500);
}

void TestBMDialog::choice_data()
{
    // "ticked" holds row numbers in the order of ticking, "how" the way the dialog is closed, and
    // "checked" the bookmarks expected back, in order.
    QTest::addColumn<BookmarkList>("list");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<BookmarkList>("checked");

    const BookmarkList three{jingye, duzhuoA, duzhuoB};
    QTest::newRow("empty list") << BookmarkList{} << QList<int>{} << "delete"
                                << int(QDialog::Accepted) << BookmarkList{};
    QTest::newRow("none ticked") << three << QList<int>{} << "delete" << int(QDialog::Accepted)
                                 << BookmarkList{};
    QTest::newRow("equal texts, second ticked")
        << three << QList<int>{2} << "delete" << int(QDialog::Accepted) << BookmarkList{duzhuoB};
    QTest::newRow("equal texts, first ticked")
        << three << QList<int>{1} << "delete" << int(QDialog::Accepted) << BookmarkList{duzhuoA};
    // Row 2 is ticked before row 0, yet the first row's bookmark is expected first.
    QTest::newRow("row order, not tick order")
        << three << QList<int>{2, 0} << "delete" << int(QDialog::Accepted)
        << BookmarkList{jingye, duzhuoB};
    // Row 0 is ticked in this case and the two after it, but a rejected dialog must report no
    // bookmarks.
    QTest::newRow("cancel") << three << QList<int>{0} << "cancel" << int(QDialog::Rejected)
                            << BookmarkList{};
    QTest::newRow("escape") << three << QList<int>{0} << "escape" << int(QDialog::Rejected)
                            << BookmarkList{};
    QTest::newRow("close") << three << QList<int>{0} << "close" << int(QDialog::Rejected)
                           << BookmarkList{};
}

void TestBMDialog::choice()
{
    QFETCH(BookmarkList, list);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(BookmarkList, checked);

    BMDialog dialog(nullptr, "bmdialog");
    dialog.setBookmarks(list);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *table = dialog.findChild<QTableWidget *>();
    // Checked before ticking, because item() gives null for a row that does not exist.
    QCOMPARE(table->rowCount(), list.size());
    for (int row : ticked)
        table->item(row, 0)->setCheckState(Qt::Checked);

    if (how == QLatin1String("delete"))
        QTest::mouseClick(button(dialog, QStringLiteral("删除(&D)")), Qt::LeftButton);
    else if (how == QLatin1String("cancel"))
        QTest::mouseClick(button(dialog, QStringLiteral("取消(&C)")), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    // Exactly one finished signal: a button wired to close the dialog twice would show here. The
    // count also guards the at(0) below.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), result);
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
    const BookmarkList got = dialog.checkedBookmarks();
    // The sizes must agree first, since the loop indexes both lists by the length of one.
    QCOMPARE(got.size(), checked.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).text, checked.at(i).text);
        QCOMPARE(got.at(i).poemNo, checked.at(i).poemNo);
        QVERIFY(got.at(i) == checked.at(i));
    }
}

QTEST_MAIN(TestBMDialog)
#include "tst_bmdialog.moc"
