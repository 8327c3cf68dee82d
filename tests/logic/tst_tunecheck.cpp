// The tune table (词谱) and the check of a 词 against its tune: a fixture of five tunes as
// scripts/tunes wrote them (tests/fixtures/tunes/tunes.tsv), the committed 词林正韵 tables
// and readings, and real 词 of the collection, altered where a case asks.
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "tunes/CilinRhymes.h"
#include "tunes/TuneCheck.h"
#include "tunes/TuneRuns.h"
#include "tunes/TuneTable.h"

#include <QFile>
#include <QtTest>

namespace {

// 李白's 菩萨蛮, as 宋词 writes its texts (simplified).
const char *const pingLin = "平林漠漠烟如织，寒山一带伤心碧。\n暝色入高楼，有人楼上愁。\n"
                            "玉阶空伫立，宿鸟归飞急。\n何处是归程？长亭更短亭。";

const TuneTable &fixture()
{
    static const TuneTable table([] {
        QFile file(QStringLiteral("tests/fixtures/tunes/tunes.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }());
    return table;
}

struct Checked
{
    TuneCheck check;
    QList<CharMark> marks;
};

Checked checked(const QString &tune, const QString &text, const TuneTable &table = fixture())
{
    Checked c;
    c.marks = PoemProsody::of(text, {}, PoemProsody::Genre::CiQu, ToneTable::standard(),
                              RhymeBook::standard())
                  .marks();
    c.check = TuneCheck::of(tune, text, c.marks, table, CilinRhymes::standard());
    return c;
}

// The runs (from 1) whose ends rhyme in a form.
QList<int> rhymeRuns(const TuneForm &form)
{
    QList<int> runs;
    for (int r = 0; r < form.runs.size(); ++r)
        if (form.rhymes(r))
            runs << r + 1;
    return runs;
}

QString departed(const QList<CharMark> &marks)
{
    QString s;
    for (const CharMark &m : marks)
        if (m.departure)
            s += QString::fromUcs4(&m.character, 1);
    return s;
}

} // namespace

class TestTuneCheck : public QObject
{
    Q_OBJECT

private slots:
    void mainForm();
    void rhymes_data();
    void rhymes();
    void names();
    void runs();
    void cilin_data();
    void cilin();
    void fits();
    void oneDeparture();
    void lostRhyme();
    void noForm();
    void lostTune();
    void perCharacter();
    void committedTable();
};

void TestTuneCheck::mainForm()
{
    const Tune *t = fixture().find(QStringLiteral("菩萨蛮"));
    QVERIFY(t);
    const TuneForm &main = t->forms.first();
    QCOMPARE(main.runs, (QList<int>{7, 7, 5, 5, 5, 5, 5, 5}));
    QCOMPARE(QString(main.pattern()).remove(u'◎'),
             QStringLiteral("中平中仄平平仄，中平中仄平平仄，中仄仄平平，中平中仄平，中平平仄仄，"
                            "中仄平平仄，中仄仄平平，中平中仄平"));
    // Every run rhymes, and the rhyme changes four times.
    QCOMPARE(rhymeRuns(main), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(main.chainCount(), 4);
    QCOMPARE(main.rhymeClass, QStringLiteral("平仄韵"));
    QCOMPARE(Tune::formName(0), QStringLiteral("正体"));
    QCOMPARE(Tune::formName(1), QStringLiteral("又一体"));
}

void TestTuneCheck::rhymes_data()
{
    QTest::addColumn<QString>("tune");
    QTest::addColumn<QList<int>>("runs");
    QTest::newRow("卜算子") << "卜算子" << QList<int>{2, 4, 6, 8};
    QTest::newRow("浣溪沙") << "浣溪沙" << QList<int>{1, 2, 3, 5, 6};
    // Every run but the 3rd.
    QTest::newRow("如梦令") << "如梦令" << QList<int>{1, 2, 4, 5, 6, 7};
    QTest::newRow("满江红") << "满江红" << QList<int>{2, 4, 6, 8, 10, 12, 14, 16, 18};
}

void TestTuneCheck::rhymes()
{
    QFETCH(QString, tune);
    QFETCH(QList<int>, runs);
    const Tune *t = fixture().find(tune);
    QVERIFY(t);
    QCOMPARE(rhymeRuns(t->forms.first()), runs);
}

void TestTuneCheck::names()
{
    // A name the package joins by ・ finds the tune by either part; other names too.
    QCOMPARE(fixture().find(QStringLiteral("重叠金・菩萨蛮"))->name, QStringLiteral("菩萨蛮"));
    QCOMPARE(fixture().find(QStringLiteral("重叠金"))->name, QStringLiteral("菩萨蛮"));
    QCOMPARE(fixture().find(QStringLiteral("宴桃源"))->name, QStringLiteral("如梦令"));
    QVERIFY(!fixture().find(QStringLiteral("念奴娇")));
    QVERIFY(!fixture().find(QString()));
    QCOMPARE(fixture().readingsVersion().size(), 12);
}

void TestTuneCheck::runs()
{
    // A 、 ends no run; a line's end does, with no mark.
    const QString text =
        QStringLiteral("怒发冲冠，凭栏处、潇潇雨歇。抬望眼、仰天长啸，壮怀激烈\n三十功名尘与土");
    const QList<Clause> runs = TuneRuns::of(text);
    QCOMPARE(TuneRuns::lengths(runs), (QList<int>{4, 7, 7, 4, 7}));
    QCOMPARE(runs.at(1).offsets.first(), int(text.indexOf(u'凭')));
    QCOMPARE(runs.at(4).offsets.first(), int(text.indexOf(u'三')));
    // Notes count for no run.
    QCOMPARE(TuneRuns::lengths(TuneRuns::of(QStringLiteral("缺月挂疏桐（一作梧），漏断人初静。"))),
             (QList<int>{5, 5}));
}

void TestTuneCheck::cilin_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("part");
    // 元 in 第七部 apart from 魂 and 痕 in 第六部; 灰 in 第三部 apart from 咍 in 第五部.
    QTest::newRow("元") << "元"
                        << "第七部";
    QTest::newRow("魂") << "魂"
                        << "第六部";
    QTest::newRow("痕") << "痕"
                        << "第六部";
    QTest::newRow("灰") << "灰"
                        << "第三部";
    QTest::newRow("咍") << "咍"
                        << "第五部";
    // 佳 characters by the list: 涯 with 麻 in 第十部, 街 in 第五部.
    QTest::newRow("涯") << "涯"
                        << "第十部";
    QTest::newRow("街") << "街"
                        << "第五部";
    QTest::newRow("画") << "畫"
                        << "第十部";
    // 泰 by its halves.
    QTest::newRow("外") << "外"
                        << "第三部";
    QTest::newRow("蓋") << "蓋"
                        << "第五部";
    // 入声.
    QTest::newRow("屋") << "屋"
                        << "第十五部";
    QTest::newRow("雪") << "雪"
                        << "第十八部";
    QTest::newRow("合") << "合"
                        << "第十九部";
}

void TestTuneCheck::cilin()
{
    QFETCH(QString, character);
    QFETCH(QString, part);
    const char32_t c = character.toUcs4().first();
    const QStringList parts = CilinRhymes::standard().partsOf(c, ToneTable::standard().readings(c));
    QVERIFY2(parts.contains(part), qPrintable(parts.join(u' ')));
    QCOMPARE(CilinRhymes::standard().parts().size(), 19);
    QCOMPARE(CilinRhymes::standard().parts().first(), QStringLiteral("第一部"));
    QCOMPARE(CilinRhymes::standard().parts().last(), QStringLiteral("第十九部"));
}

void TestTuneCheck::fits()
{
    const Checked c = checked(QStringLiteral("菩萨蛮"), QString::fromUtf8(pingLin));
    QCOMPARE(c.check.verdict, TuneCheck::Verdict::Fits);
    QCOMPARE(c.check.text(), QStringLiteral("合谱（菩萨蛮 正体）"));
    QCOMPARE(departed(c.marks), QString());
    // Every run's end is a rhyme, with its 部 for the tip: 织 碧 in 第十七部.
    QString rhymes;
    for (const CharMark &m : c.marks)
        if (m.rhyme)
            rhymes += QString::fromUcs4(&m.character, 1);
    QCOMPARE(rhymes, QStringLiteral("织碧楼愁立急程亭"));
    QVERIFY(c.marks.at(6).groups.contains(QStringLiteral("第十七部")));
    QVERIFY(c.check.tip().contains(c.check.pattern));
}

void TestTuneCheck::oneDeparture()
{
    // 林 for 寒: the 1st character of the 2nd run is free; 山 → 水 at its 2nd, a firm 平
    // slot, is one departure.
    const QString text = QString::fromUtf8(pingLin).replace(u'山', u'水');
    const Checked c = checked(QStringLiteral("菩萨蛮"), text);
    QCOMPARE(c.check.verdict, TuneCheck::Verdict::Departs);
    QCOMPARE(departed(c.marks), QStringLiteral("水"));
    QCOMPARE(c.check.findings.size(), 1);
    QCOMPARE(c.check.findingOffsets, QList<int>{int(text.indexOf(u'水'))});
    QVERIFY2(c.check.text().startsWith(
                 QStringLiteral("与《菩萨蛮》正体不合：第2句第2字应平（本调663首中")),
             qPrintable(c.check.text()));
    QVERIFY(c.check.text().endsWith(QStringLiteral("用平）")));
    // A free slot takes no departure.
    const Checked free =
        checked(QStringLiteral("菩萨蛮"), QString::fromUtf8(pingLin).replace(u'寒', u'冷'));
    QCOMPARE(free.check.verdict, TuneCheck::Verdict::Fits);
}

void TestTuneCheck::lostRhyme()
{
    // The 6th run ends in 急 (第十七部, with 立); 去 (第四部) shares no 部 with 立, which
    // sets the 韵段.
    const QString text = QString::fromUtf8(pingLin).replace(QStringLiteral("宿鸟归飞急"),
                                                            QStringLiteral("宿鸟归飞去"));
    const Checked c = checked(QStringLiteral("菩萨蛮"), text);
    QCOMPARE(c.check.findings, QStringList{QStringLiteral("第6句失韵")});
    QCOMPARE(c.check.findingOffsets, QList<int>{int(text.indexOf(u'去'))});
}

void TestTuneCheck::noForm()
{
    const Checked c = checked(QStringLiteral("菩萨蛮"),
                              QStringLiteral("平林漠漠烟如织，寒山一带伤心碧。\n暝色入高楼。"));
    QCOMPARE(c.check.verdict, TuneCheck::Verdict::NoForm);
    QCOMPARE(c.check.text(), QStringLiteral("此词与本调各体句式皆不合"));
    QCOMPARE(departed(c.marks), QString());
    // A tune the table does not hold: nothing.
    QCOMPARE(checked(QStringLiteral("念奴娇"), QString::fromUtf8(pingLin)).check.verdict,
             TuneCheck::Verdict::None);
}

void TestTuneCheck::lostTune()
{
    const Checked c = checked(QStringLiteral("失调名"), QString::fromUtf8(pingLin));
    QCOMPARE(c.check.verdict, TuneCheck::Verdict::SameShape);
    QCOMPARE(c.check.text(), QStringLiteral("句式同《菩萨蛮》"));
    QCOMPARE(departed(c.marks), QString());
    QCOMPARE(checked(QStringLiteral("失调名"), QStringLiteral("平林漠漠烟如织。")).check.verdict,
             TuneCheck::Verdict::None);
}

void TestTuneCheck::perCharacter()
{
    // Every character has its entry: the tone its slot wants, the share, whether it is firm.
    const Checked c = checked(QStringLiteral("菩萨蛮"), QString::fromUtf8(pingLin));
    QCOMPARE(c.check.characters.size(), 44);
    const TuneCheck::Slot &lin = c.check.characters.at(1); // 林: 中平…, firm 平
    QCOMPARE(lin.character, U'林');
    QCOMPARE(lin.wanted, Tone::Level);
    QVERIFY(lin.firm);
    QVERIFY(lin.share >= 0.95);
    QCOMPARE(lin.offset, c.marks.at(1).offset);
    const TuneCheck::Slot &ping = c.check.characters.at(0); // 平: free
    QCOMPARE(ping.wanted, Tone::Unknown);
    QVERIFY(!ping.firm);
    QVERIFY(c.check.characters.at(6).rhyme);
    QCOMPARE(c.check.characters.at(6).run, 0);
    QCOMPARE(c.check.characters.at(7).run, 1);
    // The share shows in the character's tip.
    QVERIFY(c.marks.at(1).note.startsWith(QStringLiteral("本调663首中")));
    QVERIFY(c.marks.at(0).note.isEmpty());
}

void TestTuneCheck::committedTable()
{
    const TuneTable &table = TuneTable::standard();
    QVERIFY(table.tunes().size() > 200);
    QVERIFY(table.formCount() >= table.tunes().size());
    const Tune *t = table.find(QStringLiteral("菩萨蛮"));
    QVERIFY(t);
    QCOMPARE(QString(t->forms.first().pattern()).remove(u'◎'),
             QStringLiteral("中平中仄平平仄，中平中仄平平仄，中仄仄平平，中平中仄平，中平平仄仄，"
                            "中仄平平仄，中仄仄平平，中平中仄平"));
    // 西江月 rhymes on 平 and 仄 of one 部.
    QCOMPARE(rhymeRuns(table.find(QStringLiteral("西江月"))->forms.first()),
             (QList<int>{2, 3, 4, 6, 7, 8}));
    QCOMPARE(table.find(QStringLiteral("西江月"))->forms.first().chainCount(), 1);
    QCOMPARE(table.find(QStringLiteral("酹江月"))->name, QStringLiteral("念奴娇"));
}

QTEST_GUILESS_MAIN(TestTuneCheck)
#include "tst_tunecheck.moc"
