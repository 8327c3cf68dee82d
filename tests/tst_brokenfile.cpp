// An index whose engine file is gone: opening such a table crashes the server, so a
// rebuild and a re-import build a new set beside it and leave it alone, and the server
// stays up. The file goes from under a stopped server of the test's own.
#include "search/SearchIndex.h"
#include "tests/PrivateServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestBrokenFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rebuildAndImportSucceed();

private:
    int run(const QStringList &arguments, QString *output);
    QString set();
    // Poems that the index in use finds for a character, through all its parts.
    int hits(const QString &character);

    PrivateServer server;
};

void TestBrokenFile::initTestCase()
{
    QVERIFY(server.start());
    QString output;
    QCOMPARE(run({QStringLiteral(LUMO_FIXTURES "/poetry")}, &output), 0);
}

int TestBrokenFile::run(const QStringList &arguments, QString *output)
{
    return server.run(QStringLiteral(LUMO_IMPORT_BINARY), arguments, output);
}

QString TestBrokenFile::set()
{
    return server.answer(QStringLiteral("SELECT tableset FROM lumo.search_info"))
        .value_or(QString());
}

int TestBrokenFile::hits(const QString &character)
{
    const QString live = set();
    QStringList parts;
    for (int part = 1; part <= SearchIndex::partCount; ++part)
        parts << QStringLiteral("(SELECT COUNT(*) FROM lumo.%1 WHERE MATCH(%3) "
                                "AGAINST('+\"%2\"' IN BOOLEAN MODE))")
                     .arg(SearchIndex::partTable(part, live), character,
                          SearchIndex::matchIndexes(1).at(2).second);
    return server.answer(QStringLiteral("SELECT ") + parts.join(QStringLiteral(" + ")))
        .value_or(QStringLiteral("-1"))
        .toInt();
}

void TestBrokenFile::rebuildAndImportSucceed()
{
    const QString broken = set();
    QVERIFY(!broken.isEmpty());
    const int before = hits(QStringLiteral("月"));
    QVERIFY(before > 0);
    // The file of part 5's index over all fields, found through Groonga's own record.
    const QString object = SearchIndex::partTable(5, broken) + QStringLiteral("#search_all");
    const std::optional<QString> inspected = server.answer(
        QStringLiteral("USE lumo; SELECT mroonga_command('object_inspect %1')").arg(object));
    QVERIFY(inspected);
    const int id = QJsonDocument::fromJson(inspected->toUtf8()).object().value("id").toInt();
    QVERIFY(id > 0);
    QVERIFY(server.stop());
    QVERIFY(QFile::remove(server.dataFolder() + QStringLiteral("/lumo.mrn.")
                          + QString::number(id, 16).toUpper().rightJustified(7, QLatin1Char('0'))));
    QVERIFY(server.start());

    QString output;
    for (const QStringList &command : {QStringList{QStringLiteral("--rebuild-search")},
                                       QStringList{QStringLiteral("--rebuild-search")},
                                       QStringList{QStringLiteral(LUMO_FIXTURES "/poetry")}}) {
        QCOMPARE(run(command, &output), 0);
        QVERIFY2(output.contains(SearchIndex::partTable(5, broken) + QStringLiteral(" left alone")),
                 qPrintable(output));
        // The server is still up, and the new index finds what the old one did.
        QVERIFY(set() != broken);
        QCOMPARE(hits(QStringLiteral("月")), before);
    }
}

QTEST_GUILESS_MAIN(TestBrokenFile)
#include "tst_brokenfile.moc"
