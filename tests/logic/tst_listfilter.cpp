// The entries of a list that hold a typed text, in either script and either case: the
// filter alone, with no widget and no database.
#include "browser/ListFilter.h"

#include <QStandardItemModel>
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
    void ranked_data();
    void ranked();
    void notesMatch();
    void normalizedGiven();
};

namespace {

constexpr int noteRole = Qt::UserRole + 1;
constexpr int weightRole = Qt::UserRole + 2;

// Names with a number each, and a note where one is given.
void fillModel(QStandardItemModel &model, const QStringList &names, const QList<int> &weights,
               const QStringList &notes = {})
{
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QStandardItem(names.at(i));
        item->setData(weights.value(i), weightRole);
        item->setData(notes.value(i), noteRole);
        model.appendRow(item);
    }
}

QList<int> positions(const ListFilter &filter)
{
    QList<int> found;
    for (int row = 0; row < filter.rowCount(); ++row)
        found << filter.position(row);
    return found;
}

} // namespace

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
    // The variant fold of search: 逕 and 徑 are one, 沈 and 沉 (a surname) two.
    const QStringList titles{"過香積寺·古木無人逕", "山徑", "沈園", "沉醉東風"};
    QTest::newRow("a variant finds its pair") << titles << "径" << QList<int>{0, 1};
    QTest::newRow("the pair finds the variant") << titles << "逕" << QList<int>{0, 1};
    QTest::newRow("an excluded pair stays two") << titles << "沈" << QList<int>{2};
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

void TestListFilter::ranked_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<bool>("rank");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("positions");

    const QStringList names{"蘇德祥", "王蘇", "苏轼", "蘇軾", "苏辙", "陆游"};
    const QList<int> weights{3, 40, 200, 2800, 200, 9000};
    // Beginning with the text first, by number, most first; equal numbers in list order.
    QTest::newRow("ranked") << names << weights << true << "苏" << QList<int>{3, 2, 4, 0, 1};
    QTest::newRow("list order without ranking")
        << names << weights << false << "苏" << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("inside names only") << names << weights << true << "德" << QList<int>{0};
    // Nothing typed: the whole list, in its order.
    QTest::newRow("no text") << names << weights << true << "" << QList<int>{0, 1, 2, 3, 4, 5};
}

void TestListFilter::ranked()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, weights);
    QFETCH(bool, rank);
    QFETCH(QString, text);
    QFETCH(QList<int>, positions);

    QStandardItemModel model;
    fillModel(model, names, weights);
    ListFilter filter;
    filter.setSourceModel(&model);
    if (rank)
        filter.setRankRole(weightRole);
    filter.setText(text);
    QCOMPARE(::positions(filter), positions);
    for (int row = 0; row < positions.size(); ++row)
        QCOMPARE(filter.row(positions[row]), row);
    // Cleared, the list is back in its order.
    filter.clear();
    QCOMPARE(::positions(filter).mid(0, 3), (QList<int>{0, 1, 2}));
}

// An entry matches by its name or its note, in either script.
void TestListFilter::notesMatch()
{
    QStandardItemModel model;
    fillModel(model, {"水调歌头", "水调歌头", "念奴娇"}, {}, {"明月幾時有", "落日绣帘卷", ""});
    ListFilter filter;
    filter.setSourceModel(&model);
    filter.setText(QStringLiteral("明月几时"));
    QCOMPARE(::positions(filter), QList<int>{});
    filter.setNoteRole(noteRole);
    QCOMPARE(::positions(filter), QList<int>{0});
    filter.setText(QStringLiteral("水调"));
    QCOMPARE(::positions(filter), (QList<int>{0, 1}));
    filter.setText(QStringLiteral("绣帘"));
    QCOMPARE(::positions(filter), QList<int>{1});
}

void TestListFilter::normalizedGiven()
{
    // Where the source gives an entry's normalized name and note, the filter compares
    // those and converts nothing; an entry without them is normalized as ever.
    constexpr int normalizedRole = Qt::UserRole + 3;
    constexpr int normalizedNoteRole = Qt::UserRole + 4;
    QStandardItemModel model;
    fillModel(model, {"蘇軾", "陸游", "蘇轍"}, {0, 0, 0}, {"", "其一", ""});
    // What the import packed: here a form no conversion gives, so that the test sees which
    // one is compared.
    model.item(0)->setData(QStringLiteral("packed"), normalizedRole);
    model.item(0)->setData(QString(), normalizedNoteRole);
    model.item(1)->setData(QStringLiteral("陆游"), normalizedRole);
    model.item(1)->setData(QStringLiteral("noted"), normalizedNoteRole);
    ListFilter filter;
    filter.setSourceModel(&model);
    filter.setNoteRole(noteRole);
    filter.setNormalizedRoles(normalizedRole, normalizedNoteRole);
    filter.setText(QStringLiteral("pack"));
    QCOMPARE(positions(filter), QList<int>{0});
    filter.setText(QStringLiteral("苏"));
    QCOMPARE(positions(filter), QList<int>{2});
    filter.setText(QStringLiteral("note"));
    QCOMPARE(positions(filter), QList<int>{1});
    filter.setText(QStringLiteral("其一"));
    QCOMPARE(positions(filter), QList<int>{});
}

QTEST_GUILESS_MAIN(TestListFilter)
#include "tst_listfilter.moc"
