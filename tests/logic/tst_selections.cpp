// The 选本 menu's lists worked out from the import's rows: the anthologies in a fixed
// order, each file's poems in its own order; the school grades in school order, their
// poems in running order.

#include "db/CatalogueSelections.h"
#include "text/SchoolGrade.h"

#include <QtTest>

class TestSelections : public QObject
{
    Q_OBJECT

private slots:
    void schoolOrder();
    void listsOfTheRows();
    void fromMemosAlone();
};

void TestSelections::schoolOrder()
{
    const QStringList shuffled{
        QStringLiteral("高中古诗"),         QStringLiteral("八年级下册(课外)"),
        QStringLiteral("一年级下册"),       QStringLiteral("初中古诗"),
        QStringLiteral("小学古诗"),         QStringLiteral("八年级下册(课内)"),
        QStringLiteral("一年级上册"),       QStringLiteral("六年级下册"),
        QStringLiteral("七年级上册(课内)"), QStringLiteral("写景"),
        QStringLiteral("九年级下册(课外)"), QStringLiteral("一年级上册")};
    QCOMPARE(SchoolGrade::ordered(shuffled),
             (QStringList{QStringLiteral("一年级上册"), QStringLiteral("一年级下册"),
                          QStringLiteral("六年级下册"), QStringLiteral("小学古诗"),
                          QStringLiteral("七年级上册(课内)"), QStringLiteral("八年级下册(课内)"),
                          QStringLiteral("八年级下册(课外)"), QStringLiteral("九年级下册(课外)"),
                          QStringLiteral("初中古诗"), QStringLiteral("高中古诗")}));
    QVERIFY(!SchoolGrade::isGrade(QStringLiteral("写景")));
}

void TestSelections::listsOfTheRows()
{
    using Selection = CatalogueSelections::Selection;
    const QList<CatalogueSelections::Poem> poems{
        {3,
         {{QStringLiteral("千家诗"), 2}, {QStringLiteral("唐诗三百首（蒙学本）"), 0}},
         QStringLiteral("选本：千家诗、唐诗三百首\n标签：二年级上册"),
         true},
        {5, {{QStringLiteral("千家诗"), 0}}, QStringLiteral("标签：一年级上册、写景"), true},
        {9,
         {{QStringLiteral("千家诗"), 1}, {QStringLiteral("唐诗三百首（全唐诗本）"), 0}},
         QStringLiteral("标签：一年级上册"),
         true},
        // Its memo names an anthology that no file listed it in: not read.
        {12, {}, QStringLiteral("选本：宋词三百首\n标签：高中古诗"), true},
    };
    const QList<Selection> lists = CatalogueSelections::of(poems);
    QStringList names;
    for (const Selection &s : lists)
        names << s.name;
    QCOMPARE(names,
             (QStringList{QStringLiteral("唐诗三百首（全唐诗本）"),
                          QStringLiteral("唐诗三百首（蒙学本）"), QStringLiteral("千家诗"),
                          QStringLiteral("一年级上册"), QStringLiteral("二年级上册"),
                          QStringLiteral("高中古诗")}));
    QCOMPARE(lists.at(2).kind, Selection::Anthology);
    // The file's order, not the running numbers'.
    QCOMPARE(lists.at(2).ids, (QList<int>{5, 9, 3}));
    QCOMPARE(lists.at(3).kind, Selection::Grade);
    QCOMPARE(lists.at(3).ids, (QList<int>{5, 9}));
    QCOMPARE(lists.at(5).ids, QList<int>{12});
}

void TestSelections::fromMemosAlone()
{
    // A database filled by other means: the memos' anthologies, in running order.
    const QList<CatalogueSelections::Selection> lists =
        CatalogueSelections::of({{2, {}, QStringLiteral("选本：千家诗"), false},
                                 {1, {}, QStringLiteral("选本：千家诗"), false}});
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().name, QStringLiteral("千家诗"));
    QCOMPARE(lists.first().ids, (QList<int>{1, 2}));
}

QTEST_MAIN(TestSelections)
#include "tst_selections.moc"
