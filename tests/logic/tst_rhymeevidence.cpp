// The evidence for the rhyme additions: which pairs of a character and a group its
// readings do not give are admitted, and why the others are left out.
#include "prosody/RhymeBook.h"
#include "prosody/ToneTable.h"
#include "rhymes/RhymeEvidence.h"

#include <QtTest>

class TestRhymeEvidence : public QObject
{
    Q_OBJECT

private slots:
    void admitted();
    void leftOut();
    void notCounted();
};

namespace {

const RhymeBook &book()
{
    static const RhymeBook b([] {
        QFile f(QStringLiteral(":/lumo/prosody/pingshui.tsv"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }());
    return b;
}

// A quatrain whose even clauses end in `a` and `b`.
QString quatrain(const QString &a, const QString &b)
{
    return QStringLiteral("白日依山盡，黃河入海%1。\n欲窮千里目，更上一層%2。").arg(a, b);
}

RhymeEvidence::Pair pairOf(const RhymeEvidence &e, char32_t c, int min = 20)
{
    for (const RhymeEvidence::Pair &p : e.pairs(min, 1))
        if (p.character == c)
            return p;
    return {};
}

} // namespace

void TestRhymeEvidence::admitted()
{
    // 涯 (支, 佳) after 家 (麻) in 20 poems, and once after 枝 (支).
    RhymeEvidence e(ToneTable::standard(), book());
    for (int i = 0; i < 20; ++i)
        e.add(quatrain(QStringLiteral("家"), QStringLiteral("涯")));
    e.add(quatrain(QStringLiteral("枝"), QStringLiteral("涯")));
    const RhymeEvidence::Pair p = pairOf(e, U'涯');
    QCOMPARE(p.group, QStringLiteral("下平六麻"));
    QCOMPARE(p.poems, 20);
    QCOMPARE(p.uses, 21);
    QCOMPARE(p.reason, QString());
}

void TestRhymeEvidence::leftOut()
{
    RhymeEvidence e(ToneTable::standard(), book());
    // 19 poems are too few.
    for (int i = 0; i < 19; ++i)
        e.add(quatrain(QStringLiteral("家"), QStringLiteral("涯")));
    QVERIFY(pairOf(e, U'涯').reason.contains(QStringLiteral("fewer than 20")));
    // 冬 among rhymes of 东 is 邻韵, however often.
    for (int i = 0; i < 30; ++i)
        e.add(quatrain(QStringLiteral("東"), QStringLiteral("冬")));
    QVERIFY(pairOf(e, U'冬').reason.startsWith(QStringLiteral("邻韵")));
    // Less than a tenth of its uses: 20 of 201.
    RhymeEvidence rare(ToneTable::standard(), book());
    for (int i = 0; i < 20; ++i)
        rare.add(quatrain(QStringLiteral("家"), QStringLiteral("涯")));
    for (int i = 0; i < 181; ++i)
        rare.add(quatrain(QStringLiteral("枝"), QStringLiteral("涯")));
    QVERIFY(pairOf(rare, U'涯').reason.contains(QStringLiteral("less than a tenth")));
}

void TestRhymeEvidence::notCounted()
{
    RhymeEvidence e(ToneTable::standard(), book());
    // Not of regulated shape, and a rhyme whose others share no one group (流 尤, 家 麻).
    e.add(QStringLiteral("白日依山盡，黃河入海家。"));
    e.add(QStringLiteral("白日依山盡，黃河入海流。\n欲窮千里目，更上一層家。\n"
                         "白日依山盡，黃河入海花。\n欲窮千里目，更上一層涯。"));
    QCOMPARE(e.poemsCounted(), 1);
    QCOMPARE(pairOf(e, U'涯', 1).character, char32_t(0));
}

QTEST_GUILESS_MAIN(TestRhymeEvidence)
#include "tst_rhymeevidence.moc"
