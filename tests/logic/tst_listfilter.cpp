// The entries of a list that hold a typed text, in either script and either case: the
// filter alone, with no widget and no database.
#include "browser/ListFilter.h"

#include <QStringListModel>
#include <QtTest>

class TestListFilter : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void refilled();
    void editing();
};

void TestListFilter::matches_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("positions");

    const QStringList su{"蘇軾", "陆游", "苏轼", "苏辙"};
    QTest::newRow("simplified finds both scripts") << su << "苏" << QList<int>{0, 2, 3};
    QTest::newRow("traditional finds both scripts") << su << "蘇軾" << QList<int>{0, 2};
    QTest::newRow("simplified name") << su << "苏轼" << QList<int>{0, 2};
    QTest::newRow("inside a name") << su << "游" << QList<int>{1};
    QTest::newRow("no match") << su << "李" << QList<int>{};
    QTest::newRow("no text, every entry") << su << "" << QList<int>{0, 1, 2, 3};
    const QStringList latin{"It's", "Alpha", "bit", "水调歌头"};
    QTest::newRow("either case") << latin << "IT" << QList<int>{0, 2};
    QTest::newRow("full-width letters") << latin << "ｉｔ" << QList<int>{0, 2};
    QTest::newRow("punctuation as typed") << latin << "t'" << QList<int>{0};
}

void TestListFilter::matches()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    QFETCH(QList<int>, positions);

    QStringListModel list(entries);
    ListFilter filter;
    filter.setSourceModel(&list);
    filter.setText(text);
    QList<int> found;
    for (int row = 0; row < filter.rowCount(); ++row)
        found << filter.position(row);
    QCOMPARE(found, positions);
    for (int row = 0; row < positions.size(); ++row)
        QCOMPARE(filter.row(positions[row]), row);
    QCOMPARE(filter.position(positions.size()), -1);
}

// The names are normalized once per filling of the list, and a new filling is matched
// by its own names.
void TestListFilter::refilled()
{
    QStringListModel list(QStringList{"苏轼", "陆游"});
    ListFilter filter;
    filter.setSourceModel(&list);
    filter.setText(QStringLiteral("苏"));
    QCOMPARE(filter.rowCount(), 1);
    list.setStringList({"李白", "杜甫", "蘇轍", "蘇軾"});
    QCOMPARE(filter.rowCount(), 2);
    QCOMPARE(filter.position(0), 2);
    list.setData(list.index(0), QStringLiteral("苏洵"));
    QCOMPARE(filter.rowCount(), 3);
    QCOMPARE(filter.position(0), 0);
    // Let go of and taken again, the list is read again.
    filter.setSourceModel(nullptr);
    list.setStringList({"苏轼"});
    filter.setSourceModel(&list);
    QCOMPARE(filter.rowCount(), 1);
    filter.setSourceModel(nullptr);
    list.setStringList({"陆游"});
    filter.setSourceModel(&list);
    QCOMPARE(filter.rowCount(), 0);
}

void TestListFilter::editing()
{
    ListFilter filter;
    filter.type(QStringLiteral("苏"));
    filter.type(QStringLiteral("𠀋a"));
    QCOMPARE(filter.text(), QStringLiteral("苏𠀋a"));
    filter.erase();
    // A character outside the BMP goes as one.
    filter.erase();
    QCOMPARE(filter.text(), QStringLiteral("苏"));
    filter.erase();
    filter.erase();
    QCOMPARE(filter.text(), QString());
    filter.type(QStringLiteral("陆"));
    filter.clear();
    QCOMPARE(filter.text(), QString());
}

QTEST_GUILESS_MAIN(TestListFilter)
#include "tst_listfilter.moc"
