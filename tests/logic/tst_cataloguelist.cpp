// What one of the reader's lists holds, and when it is filled again: no server involved.
#include "reader/CatalogueList.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

Catalogue::Entries entries(const QStringList &codes)
{
    Catalogue::Entries result;
    for (const QString &code : codes)
        result.append({code, QStringLiteral("name ") + code});
    return result;
}

} // namespace

class TestCatalogueList : public QObject
{
    Q_OBJECT

private slots:
    void absentPosition();
    void find_data();
    void find();
    void fill();
    void refill_data();
    void refill();
    void makeCurrent();
    void restore();
    void extrasReadWhenAsked();
    void repeatedNames();
};

// The selection chain reads a position that is not in the list as an empty code; the
// position is then held, until a kept list drops what lies outside it.
void TestCatalogueList::absentPosition()
{
    CatalogueList list;
    list.fill(entries({"A", "B"}));
    QCOMPARE(list.code(-1), QString());
    QCOMPARE(list.code(5), QString());
    QCOMPARE(list.save().codes.keys(), (QList<int>{-1, 0, 1, 5}));
    QCOMPARE(list.find(QString()), 5);
    list.refill(QString(), {}, [] { return Reply<Catalogue::Entries>(entries({"A", "B"})); });
    list.refill(QStringLiteral("v1"), {"A"}, [] {
        return Reply<Catalogue::Entries>(entries({"A", "B"}));
    });
    list.code(7);
    list.refill(QStringLiteral("v1"), {"A"}, [] { return Reply<Catalogue::Entries>(); });
    QCOMPARE(list.save().codes.keys(), (QList<int>{0, 1}));
}

void TestCatalogueList::find_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position");
    QTest::newRow("first") << QStringList{"A", "B", "C"} << "A" << 0;
    QTest::newRow("middle") << QStringList{"A", "B", "C"} << "B" << 1;
    // A dynasty listed under two names holds its code twice: the last one counts.
    QTest::newRow("twice") << QStringList{"A", "C", "C", "D"} << "C" << 2;
    QTest::newRow("none") << QStringList{"A", "B"} << "Z" << 0;
    QTest::newRow("empty list") << QStringList() << "A" << 0;
}

void TestCatalogueList::find()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, code);
    QFETCH(int, position);
    CatalogueList list;
    list.fill(entries(codes));
    QCOMPARE(list.find(code), position);
}

void TestCatalogueList::fill()
{
    CatalogueList list;
    QSignalSpy filled(&list, &CatalogueList::filled);
    list.fill(entries({"A", "B", "C"}));
    QCOMPARE(filled.count(), 1);
    QCOMPARE(filled.at(0).at(0).toStringList(), (QStringList{"name A", "name B", "name C"}));
    QCOMPARE(list.currentPosition(), 0);
    QCOMPARE(list.currentText(), "name A");
    QCOMPARE(list.code(2), "C");

    list.fill({});
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentPosition(), -1);
    QCOMPARE(list.currentText(), QString());
}

void TestCatalogueList::refill_data()
{
    QTest::addColumn<QString>("firstStamp");
    QTest::addColumn<QStringList>("firstParents");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("names");

    const QStringList before{"name A", "name B"};
    const QStringList after{"name X"};
    QTest::newRow("same stamp and parents: kept")
        << "v1" << QStringList{"A"} << "v1" << QStringList{"A"} << true << false << before;
    QTest::newRow("other parents")
        << "v1" << QStringList{"A"} << "v1" << QStringList{"B"} << true << true << after;
    QTest::newRow("other stamp") << "v1" << QStringList{"A"} << "v2" << QStringList{"A"} << true
                                 << true << after;
    // Without summaries there is no stamp to trust: always read again.
    QTest::newRow("no stamp") << "" << QStringList{"A"} << "" << QStringList{"A"} << true << true
                              << after;
    QTest::newRow("unanswered: as it was")
        << "v1" << QStringList{"A"} << "v2" << QStringList{"A"} << false << true << before;
}

void TestCatalogueList::refill()
{
    QFETCH(QString, firstStamp);
    QFETCH(QStringList, firstParents);
    QFETCH(QString, stamp);
    QFETCH(QStringList, parents);
    QFETCH(bool, answered);
    QFETCH(bool, read);
    QFETCH(QStringList, names);

    CatalogueList list;
    list.refill(firstStamp, firstParents, [] {
        return Reply<Catalogue::Entries>(entries({"A", "B"}));
    });
    list.makeCurrent(1);
    bool wasRead = false;
    list.refill(stamp, parents, [&] {
        wasRead = true;
        return answered ? Reply<Catalogue::Entries>(entries({"X"})) : Reply<Catalogue::Entries>();
    });
    QCOMPARE(wasRead, read);
    QCOMPARE(list.names(), names);
    // Kept or filled, the first entry is current; left unanswered, nothing moved.
    QCOMPARE(list.currentPosition(), answered ? 0 : 1);
}

void TestCatalogueList::makeCurrent()
{
    CatalogueList list;
    list.fill(entries({"A", "B", "C"}));
    QSignalSpy current(&list, &CatalogueList::currentChanged);
    list.makeCurrent(2);
    list.makeCurrent(3);
    list.makeCurrent(-1);
    list.makeCurrent(2);
    QCOMPARE(list.currentPosition(), 2);
    // Told again for the same entry: a view may show another one.
    QCOMPARE(current.count(), 2);
}

// A command that failed half-way puts the list back: names, codes and what it was filled
// for, so that the next refill for the same parents keeps it.
void TestCatalogueList::restore()
{
    CatalogueList list;
    list.refill(QStringLiteral("v1"), {"A"}, [] {
        return Reply<Catalogue::Entries>(entries({"A", "B"}));
    });
    const CatalogueList::Saved saved = list.save();
    list.refill(QStringLiteral("v1"), {"B"}, [] {
        return Reply<Catalogue::Entries>(entries({"X", "Y", "Z"}));
    });

    QSignalSpy filled(&list, &CatalogueList::filled);
    list.restore(saved);
    QCOMPARE(filled.count(), 1);
    QCOMPARE(list.names(), (QStringList{"name A", "name B"}));
    QCOMPARE(list.code(1), "B");
    bool read = false;
    list.refill(QStringLiteral("v1"), {"A"}, [&] {
        read = true;
        return Reply<Catalogue::Entries>();
    });
    QVERIFY(!read);

    // The same names again: nothing for a view to redo.
    list.restore(list.save());
    QCOMPARE(filled.count(), 1);
}

// The extras are read when first asked for after a fill: a few positions, then all the
// rest at once; again after the next fill. Left unanswered, there are none until then.
void TestCatalogueList::extrasReadWhenAsked()
{
    CatalogueList list;
    QStringList reads;
    bool answer = false;
    list.setExtrasSource([&](int first, int count) -> Reply<CatalogueList::ExtrasBlock> {
        reads << QStringLiteral("%1+%2").arg(first).arg(count);
        if (!answer)
            return {};
        CatalogueList::ExtrasBlock block{first, {}};
        for (int i = first; i < std::min(first + count, list.count()); ++i)
            block.extras << CatalogueList::Extra{i, 10 * i, QStringLiteral("clause %1").arg(i)};
        return block;
    });
    const auto names = [](int n) {
        QStringList codes;
        for (int i = 0; i < n; ++i)
            codes << QString::number(i);
        return entries(codes);
    };
    list.fill(names(100));
    QCOMPARE(reads, QStringList());
    QCOMPARE(list.extra(1).poems, -1);
    answer = true;
    QCOMPARE(list.extra(2).poems, -1);
    QCOMPARE(reads, QStringList{"1+32"});

    reads.clear();
    list.fill(names(100));
    QCOMPARE(list.extra(40).opening, QStringLiteral("clause 40"));
    QCOMPARE(list.extra(71).poems, 710);
    QCOMPARE(list.extra(72).poems, 720);
    QCOMPARE(list.extra(0).poets, 0);
    QCOMPARE(list.extra(99).poets, 99);
    QCOMPARE(list.extra(100).poems, -1);
    QCOMPARE(reads, (QStringList{"40+32", "0+100"}));
}

void TestCatalogueList::repeatedNames()
{
    CatalogueList list;
    Catalogue::Entries rows{{"1", "水调歌头"}, {"2", "念奴娇"}, {"3", "水调歌头"}};
    list.fill(rows);
    QCOMPARE((QList<bool>{list.repeated(0), list.repeated(1), list.repeated(2)}),
             (QList<bool>{true, false, true}));
    list.fill({{"1", "念奴娇"}, {"2", "水调歌头"}});
    QVERIFY(!list.repeated(1));
}

QTEST_GUILESS_MAIN(TestCatalogueList)
#include "tst_cataloguelist.moc"
