// A damaged OpenCC dictionary, for the whole program: the reader keeps running with the
// conversions greyed out and search and the lists' filter off, each saying why; the
// importer stops with the reason and leaves the database as it was.
#include "browser/LumoWidget.h"
#include "import/Importer.h"
#include "mainwindow/LumoMainWindow.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"
#include "text/SearchText.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestOpenCC : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readerSaysWhy();
    void importerStops();

private:
    QTemporaryDir data;
    std::unique_ptr<TestDb> db;
};

void TestOpenCC::initTestCase()
{
    if (!TestFiles::damagedOpenCC(data.path()))
        QSKIP("OpenCC's data is not installed");
    // Before anything converts: each thread loads its converters once.
    qputenv("LUMO_OPENCC_DATA", data.path().toUtf8());
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
    Fixture::reset(*db);
    Fixture::poem(*db, 1, "E", "宋", "0001", "蘇軾", "0000", "水調歌頭", "明月幾時有", "");
    Fixture::poem(*db, 2, "E", "宋", "0002", "陆游", "0000", "示儿", "死去元知万事空", "");
    Fixture::biography(*db, "O", "0023", Fixture::biographyTemplate());
    Fixture::ready(*db);
}

void TestOpenCC::readerSaysWhy()
{
    QVERIFY(!SearchText::isAvailable());
    build();
    QMenu *view = menu(QStringLiteral("查看(&V)"));
    emit view->aboutToShow();
    // 简体 reads the damaged dictionary; 繁體 reads others.
    QAction *simplified = view->actions().at(1);
    QVERIFY(!simplified->isEnabled());
    QVERIFY2(simplified->toolTip().contains(QLatin1String("OpenCC")),
             qPrintable(simplified->toolTip()));
    auto *search = window->findChild<QLineEdit *>(QStringLiteral("search"));
    QVERIFY(search);
    QVERIFY(!search->isEnabled());
    QVERIFY2(search->placeholderText().contains(QLatin1String("OpenCC")),
             qPrintable(search->placeholderText()));
    QVERIFY2(search->toolTip().contains(SearchText::unavailableReason()),
             qPrintable(search->toolTip()));
    // The lists still choose, but typing does not narrow them, and their tip says why.
    for (const char *name : {"poet", "caption"}) {
        QComboBox *box = Fixture::box(*browser, name);
        QVERIFY2(box->toolTip().contains(QLatin1String("OpenCC")), qPrintable(box->toolTip()));
        QVERIFY(!box->findChild<QWidget *>(QStringLiteral("filterPopup")));
    }
    QCOMPARE(items(Fixture::box(*browser, "poet")), (QStringList{"蘇軾", "陆游"}));
    reset();
}

void TestOpenCC::importerStops()
{
    const int before = db->count(QStringLiteral("tsc"));
    Importer importer;
    QCOMPARE(importer.run(QStringLiteral(LUMO_FIXTURES "/poetry")), 1);
    QVERIFY2(importer.error().contains(SearchText::unavailableReason()),
             qPrintable(importer.error()));
    QVERIFY2(importer.error().contains(QLatin1String("unchanged")), qPrintable(importer.error()));
    QCOMPARE(db->count(QStringLiteral("tsc")), before);
    QSqlQuery left = db->exec(QStringLiteral("SHOW TABLES LIKE '%\\_new'"));
    QVERIFY(!left.next());
}

QTEST_MAIN(TestOpenCC)
#include "tst_opencc.moc"
