// The reader's shortcuts over the import's summaries: lists kept and counts taken from
// the summaries while the version stamp stays, and everything read anew once an import
// has swapped in a new catalogue under a running reader.

#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "db/CatalogueSummary.h"
#include "reader/ReaderCore.h"
#include "tests/Fixture.h"
#include "tests/TestDb.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

namespace {

QStringList items(QComboBox *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

} // namespace

class TestSummaries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reimportSeenByNextAction();
    void separatorInACaption();
    void missingPackedListsFallBack();
    void dynastiesInEraOrder_data();
    void dynastiesInEraOrder();

private:
    void summarize();

    TestDb db;
};

void TestSummaries::init()
{
    QVERIFY(db.isOpen());
    Fixture::reset(db);
}

// What an import leaves beside the reading tables, with a stamp of its own.
void TestSummaries::summarize()
{
    for (const QString &table : CatalogueSummary::tables())
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    for (const QString &statement : CatalogueSummary::createStatements())
        db.exec(statement);
    QString error;
    QVERIFY2(
        CatalogueSummary::fill(db.connection(), QString(), QUuid::createUuid().toString(), &error),
        qPrintable(error));
}

void TestSummaries::reimportSeenByNextAction()
{
    Fixture::poem(db, 1, "C", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(db, 2, "C", "唐", "0001", "李白", "0001", "早发白帝城");
    Fixture::poem(db, 3, "C", "唐", "0002", "杜甫", "0000", "春望");
    summarize();

    LumoWidget w(connectReader(), nullptr, "Lumo Widget");
    QSignalSpy total(&w, &LumoWidget::poemCount);
    QSignalSpy poet(&w, &LumoWidget::poetCount);
    w.initialize();
    w.recordNumberChosen(1);
    QCOMPARE(total.last().at(0).toInt(), 3);
    QCOMPARE(items(Fixture::box(w, "caption")), (QStringList{"静夜思", "早发白帝城"}));

    // A new import: other titles, a third poem for 李白, a new stamp.
    db.clear();
    Fixture::poem(db, 1, "C", "唐", "0001", "李白", "0000", "靜夜思");
    Fixture::poem(db, 2, "C", "唐", "0001", "李白", "0001", "早發白帝城");
    Fixture::poem(db, 3, "C", "唐", "0001", "李白", "0002", "將進酒");
    Fixture::poem(db, 4, "C", "唐", "0002", "杜甫", "0000", "春望");
    summarize();

    total.clear();
    poet.clear();
    w.recordFirst();
    QCOMPARE(total.last().at(0).toInt(), 4);
    QCOMPARE(poet.last().at(1).toInt(), 3);
    QCOMPARE(items(Fixture::box(w, "caption")), (QStringList{"靜夜思", "早發白帝城", "將進酒"}));
    QCOMPARE(Fixture::pane(w, "Poem"), QStringLiteral("poem 1"));
}

void TestSummaries::separatorInACaption()
{
    // A caption holding the packed lists' separator must not shift the titles.
    const QString odd = QStringLiteral("分") + CatalogueSummary::separator() + QStringLiteral("隔");
    Fixture::poem(db, 1, "C", "唐", "0001", "李白", "0000", odd);
    Fixture::poem(db, 2, "C", "唐", "0001", "李白", "0001", "早发白帝城");
    summarize();

    LumoWidget w(connectReader(), nullptr, "Lumo Widget");
    w.initialize();
    w.recordNumberChosen(2);
    QCOMPARE(items(Fixture::box(w, "caption")), (QStringList{odd, "早发白帝城"}));
    QCOMPARE(Fixture::box(w, "caption")->currentIndex(), 1);
}

void TestSummaries::missingPackedListsFallBack()
{
    Fixture::poem(db, 1, "C", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(db, 2, "C", "唐", "0002", "杜甫", "0000", "春望");
    summarize();
    db.exec(QStringLiteral("DROP TABLE catalogue_poet_list"));
    db.exec(QStringLiteral("DROP TABLE catalogue_poem_list"));

    LumoWidget w(connectReader(), nullptr, "Lumo Widget");
    w.initialize();
    w.recordNumberChosen(2);
    QCOMPARE(items(Fixture::box(w, "poet")), (QStringList{"李白", "杜甫"}));
    QCOMPARE(items(Fixture::box(w, "caption")), (QStringList{"春望"}));
}

void TestSummaries::dynastiesInEraOrder_data()
{
    QTest::addColumn<QString>("summaries");
    QTest::newRow("import's") << "ranked";
    QTest::newRow("import's, before the era rank") << "unranked";
    QTest::newRow("none") << "none";
}

void TestSummaries::dynastiesInEraOrder()
{
    QFETCH(QString, summaries);
    // 明 came last and took the code H; 某朝 is of no known era.
    Fixture::poem(db, 1, "A", "先秦", "0001", "诗经", "0000", "关雎");
    Fixture::poem(db, 2, "C", "唐", "0001", "李白", "0000", "静夜思");
    Fixture::poem(db, 3, "F", "元", "0001", "马致远", "0000", "天净沙");
    Fixture::poem(db, 4, "G", "清", "0001", "纳兰性德", "0000", "长相思");
    Fixture::poem(db, 5, "H", "明", "0001", "高启", "0000", "梅花");
    Fixture::poem(db, 6, "B", "某朝", "0001", "某人", "0000", "某诗");
    if (summaries != QLatin1String("none"))
        summarize();
    if (summaries == QLatin1String("unranked"))
        db.exec(QStringLiteral("ALTER TABLE catalogue_dynasty DROP COLUMN era"));

    LumoWidget w(connectReader(), nullptr, "Lumo Widget");
    w.initialize();
    QCOMPARE(items(Fixture::box(w, "dynasty")),
             (QStringList{"先秦", "唐", "元", "明", "清", "某朝"}));
    // The codes and the running numbers are as they were: 清 (4) is followed by 明 (5).
    w.recordNumberChosen(4);
    QCOMPARE(Fixture::box(w, "dynasty")->currentText(), QStringLiteral("清"));
    w.recordNext();
    QCOMPARE(Fixture::box(w, "dynasty")->currentText(), QStringLiteral("明"));
    QCOMPARE(w.reader()->dynasties()->codeAt(Fixture::box(w, "dynasty")->currentIndex()),
             QStringLiteral("H"));
}

QTEST_MAIN(TestSummaries)
#include "tst_summaries.moc"
