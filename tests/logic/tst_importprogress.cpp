// One bar over a whole run of the importer, from the importer's progress lines. No
// importer and no database.
#include "setup/ImportProgress.h"

#include <QtTest>

using Steps = QList<ImportRun::Step>;
using Values = QList<int>;

class TestImportProgress : public QObject
{
    Q_OBJECT

private slots:
    void permille_data();
    void permille();
    void stageNumbers();
};

namespace {

ImportRun::Step step(int stage, const char *name, qint64 done, qint64 total)
{
    return {stage, done, total, QString::fromLatin1(name)};
}

} // namespace

void TestImportProgress::permille_data()
{
    QTest::addColumn<bool>("rebuild");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Values>("values");

    // Reading to its end is the reading's share, not the whole bar; writing goes on from there.
    QTest::newRow("import") << false
                            << Steps{step(1, "Reading", 0, 675), step(1, "Reading", 675, 675),
                                     step(2, "Writing", 0, 1737330),
                                     step(2, "Writing", 868665, 1737330),
                                     step(2, "Writing", 1737330, 1737330)}
                            << Values{0, 250, 250, 625, 1000};
    // A line that reports less than the one before does not move the bar back.
    QTest::newRow("never back") << false
                                << Steps{step(2, "Writing", 1000, 2000),
                                         step(2, "Writing", 500, 2000)}
                                << Values{625, 625};
    QTest::newRow("no total yet") << false << Steps{step(1, "Reading", 5, 0)} << Values{0};
    QTest::newRow("rebuild") << true
                             << Steps{step(1, "Indexing", 0, 30), step(1, "Indexing", 15, 30),
                                      step(1, "Indexing", 30, 30)}
                             << Values{0, 500, 1000};
}

void TestImportProgress::permille()
{
    QFETCH(bool, rebuild);
    QFETCH(Steps, steps);
    QFETCH(Values, values);
    ImportProgress bar = rebuild ? ImportProgress::rebuild() : ImportProgress::import();
    Values got;
    for (const ImportRun::Step &s : steps)
        got << bar.permille(s);
    QCOMPARE(got, values);
}

void TestImportProgress::stageNumbers()
{
    const ImportProgress bar = ImportProgress::import();
    QCOMPARE(bar.stageCount(), 2);
    QCOMPARE(bar.stageNumber(step(1, "Reading", 0, 1)), 1);
    QCOMPARE(bar.stageNumber(step(2, "Writing", 0, 1)), 2);
    // A stage of another name: by its number, within the list.
    QCOMPARE(bar.stageNumber(step(2, "Other", 0, 1)), 2);
    QCOMPARE(bar.stageNumber(step(7, "Other", 0, 1)), 2);
    QCOMPARE(ImportProgress::rebuild().stageCount(), 1);
}

QTEST_MAIN(TestImportProgress)
#include "tst_importprogress.moc"
