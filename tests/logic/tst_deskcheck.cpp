// The writing desk's check of a typed text: the text as typed (clauses at punctuation or
// line breaks, characters that are not Han, other line ends, a long paste), the kind it is
// read as (自动, 近体诗, 词 against a fixture tune), the rhyme books, and the departures with
// their places.
#include "desk/DeskCheck.h"
#include "desk/DeskRhymes.h"
#include "desk/DeskText.h"
#include "text/PoemText.h"
#include "tunes/TuneTable.h"

#include <QFile>
#include <QtTest>

namespace {

const char *const stork = "白日依山尽，黄河入海流。\n欲穷千里目，更上一层楼。";
const char *const storkPlain = "白日依山尽\n黄河入海流\n欲穷千里目\n更上一层楼";
// 杜甫's 登高.
const char *const height = "風急天高猿嘯哀，渚清沙白鳥飛回。\n無邊落木蕭蕭下，不盡長江滾滾來。\n"
                           "萬里悲秋常作客，百年多病獨登臺。\n艱難苦恨繁霜鬢，潦倒新停濁酒杯。";
// 李白's 菩萨蛮.
const char *const pingLin = "平林漠漠烟如织，寒山一带伤心碧。\n暝色入高楼，有人楼上愁。\n"
                            "玉阶空伫立，宿鸟归飞急。\n何处是归程？长亭更短亭。";

QString fixtureText()
{
    QFile file(QStringLiteral("tests/fixtures/tunes/tunes.tsv"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

const TuneTable &fixture()
{
    static const TuneTable table(fixtureText());
    return table;
}

// The fixture with one more tune of 菩萨蛮's main form and fewer 词: 子夜歌.
const TuneTable &twoOfOneShape()
{
    static const TuneTable table([] {
        QString tsv = fixtureText();
        const QStringList lines = tsv.split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(QStringLiteral("tune\t菩萨蛮"))) {
                tsv += QStringLiteral("\ntune\t子夜歌\t\t20\t\n") + lines.at(i + 1) + u'\n';
                break;
            }
        return tsv;
    }());
    return table;
}

DeskCheck check(const QString &text, DeskCheck::Kind kind = DeskCheck::Kind::Auto,
                const QString &tune = QString(), const TuneTable &table = fixture())
{
    DeskCheck::Options o;
    o.kind = kind;
    o.tune = tune;
    return DeskCheck::of(text, o, table);
}

DeskCheck inBook(const QString &text, DeskCheck::RhymeBook book,
                 DeskCheck::Kind kind = DeskCheck::Kind::Auto, const QString &tune = QString())
{
    DeskCheck::Options o;
    o.kind = kind;
    o.tune = tune;
    o.bookChosen = true;
    o.book = book;
    return DeskCheck::of(text, o, fixture());
}

QString rhymeGroups(const DeskCheck &c)
{
    QStringList groups;
    for (const CharMark &m : c.marks())
        if (m.rhyme)
            groups << m.groups.value(0);
    return groups.join(u' ');
}

} // namespace

class TestDeskCheck : public QObject
{
    Q_OBJECT

private slots:
    void regulated_data();
    void regulated();
    void withoutPunctuation();
    void otherLineEnds();
    void notHan();
    void oneDeparture();
    void ciAgainstTune();
    void ciDeparture();
    void autoNamesOthers();
    void ancient();
    void notRegulated();
    void unknownTune();
    void noForm();
    void longPaste();
    void books();
    void modernBook();
    void runEnds();
};

void TestDeskCheck::regulated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("verdict");

    QTest::newRow("stork, auto") << QString::fromUtf8(stork) << int(DeskCheck::Kind::Auto)
                                 << "合律 · 五言绝句 · 仄起首句不入韵 · 下平十一尤";
    QTest::newRow("stork, 近体诗") << QString::fromUtf8(stork) << int(DeskCheck::Kind::Shi)
                                   << "合律 · 五言绝句 · 仄起首句不入韵 · 下平十一尤";
    QTest::newRow("height, traditional") << QString::fromUtf8(height) << int(DeskCheck::Kind::Auto)
                                         << "合律 · 七言律诗 · 仄起首句入韵 · 上平十灰";
}

void TestDeskCheck::regulated()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, verdict);

    const DeskCheck c = check(text, DeskCheck::Kind(kind));
    QCOMPARE(c.reading(), DeskCheck::Reading::Regulated);
    QCOMPARE(c.book(), DeskCheck::RhymeBook::Pingshui);
    QCOMPARE(c.verdict(), verdict);
    QVERIFY(c.departures().isEmpty());
    QCOMPARE(c.marks().size(), PoemText::hanCount(text));
    QVERIFY(!c.stopped());
}

void TestDeskCheck::withoutPunctuation()
{
    // One clause a line, no mark at all: read as typed, as with punctuation.
    const DeskCheck plain = check(QString::fromUtf8(storkPlain));
    const DeskCheck marked = check(QString::fromUtf8(stork));
    QCOMPARE(plain.text().sizes(), (QList<int>{5, 5, 5, 5}));
    QCOMPARE(plain.verdict(), marked.verdict());
    QCOMPARE(plain.marks().size(), 20);
    QCOMPARE(rhymeGroups(plain), rhymeGroups(marked));
    // Each mark stands on its character of the typed text.
    const QString typed = QString::fromUtf8(storkPlain);
    for (const CharMark &m : plain.marks())
        QCOMPARE(typed.mid(m.offset, 1), QString::fromUcs4(&m.character, 1));
}

void TestDeskCheck::otherLineEnds()
{
    // "\r\n" and the line and paragraph separators end a clause as '\n' does, one unit each.
    QString crlf = QString::fromUtf8(storkPlain);
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QString separators = QString::fromUtf8(storkPlain);
    separators[5] = QChar(0x2028);
    separators[11] = QChar(0x2029);
    for (const QString &t : {crlf, separators}) {
        const DeskText read(t);
        QCOMPARE(read.text().size(), t.size());
        QCOMPARE(read.sizes(), (QList<int>{5, 5, 5, 5}));
        const DeskCheck c = check(t);
        QCOMPARE(c.verdict(), check(QString::fromUtf8(stork)).verdict());
        for (const CharMark &m : c.marks())
            QCOMPARE(t.mid(m.offset, 1), QString::fromUcs4(&m.character, 1));
    }
}

void TestDeskCheck::notHan()
{
    // Latin letters, digits and an emoji are shown and take no mark; the clauses count Han
    // characters alone.
    const QString text = QStringLiteral("白日依山尽 ok 1，黄河入海流😀。\n欲穷千里目，更上一层楼。");
    const DeskCheck c = check(text);
    QCOMPARE(c.text().text(), text);
    QCOMPARE(c.marks().size(), 20);
    for (const CharMark &m : c.marks())
        QVERIFY(PoemText::isHan(m.character));
    QCOMPARE(c.reading(), DeskCheck::Reading::Regulated);
    QVERIFY2(c.verdict().startsWith(QStringLiteral("合律")), qPrintable(c.verdict()));
}

void TestDeskCheck::oneDeparture()
{
    // 清 → 綠 at the 2nd character of the 2nd clause, a fixed level slot.
    const QString text = QString::fromUtf8(height).replace(u'清', u'綠');
    const DeskCheck c = check(text);
    QCOMPARE(c.reading(), DeskCheck::Reading::Regulated);
    QVERIFY2(c.verdict().startsWith(QStringLiteral("不合近体格律：第2句第2字应平")),
             qPrintable(c.verdict()));
    QCOMPARE(c.departures().size(), 1);
    const DeskCheck::Finding &f = c.departures().first();
    QCOMPARE(f.offset, int(text.indexOf(u'綠')));
    QCOMPARE(f.clause, 1);
    QCOMPARE(f.index, 1);
    QVERIFY(f.text.startsWith(QStringLiteral("第2句第2字应平")));
    QList<int> departed;
    for (const CharMark &m : c.marks())
        if (m.departure)
            departed << m.offset;
    QCOMPARE(departed, QList<int>{f.offset});
}

void TestDeskCheck::ciAgainstTune()
{
    const QString text = QString::fromUtf8(pingLin);
    for (const DeskCheck::Kind kind : {DeskCheck::Kind::Ci, DeskCheck::Kind::Auto}) {
        const DeskCheck c =
            check(text, kind, kind == DeskCheck::Kind::Ci ? QStringLiteral("菩萨蛮") : QString());
        QCOMPARE(c.reading(), DeskCheck::Reading::Ci);
        QCOMPARE(c.tune(), QStringLiteral("菩萨蛮"));
        QCOMPARE(c.book(), DeskCheck::RhymeBook::Cilin);
        QCOMPARE(c.verdict(), QStringLiteral("合谱（菩萨蛮 正体）"));
        QVERIFY(c.departures().isEmpty());
        QVERIFY(c.tip().contains(c.tuneCheck().pattern));
        // The tune's share at each of its marked slots, for the tip: 林's is 平.
        QVERIFY2(c.marks().at(1).note.startsWith(QStringLiteral("本调663首中")),
                 qPrintable(c.marks().at(1).note));
        QVERIFY(c.marks().at(1).note.endsWith(QStringLiteral("用平")));
        QVERIFY(c.marks().at(6).groups.contains(QStringLiteral("第十七部")));
    }
    // By another name of the tune.
    QCOMPARE(check(text, DeskCheck::Kind::Ci, QStringLiteral("重叠金")).tune(),
             QStringLiteral("菩萨蛮"));
}

void TestDeskCheck::ciDeparture()
{
    const QString text = QString::fromUtf8(pingLin).replace(u'山', u'水');
    const DeskCheck c = check(text, DeskCheck::Kind::Ci, QStringLiteral("菩萨蛮"));
    QVERIFY2(c.verdict().startsWith(QStringLiteral("与《菩萨蛮》正体不合：第2句第2字应平")),
             qPrintable(c.verdict()));
    QCOMPARE(c.departures().size(), 1);
    QCOMPARE(c.departures().first().offset, int(text.indexOf(u'水')));
    QCOMPARE(c.departures().first().clause, 1);
    QCOMPARE(c.departures().first().index, 1);
}

void TestDeskCheck::autoNamesOthers()
{
    // Two tunes of one shape: the one of more 词, the other named.
    const DeskCheck c =
        check(QString::fromUtf8(pingLin), DeskCheck::Kind::Auto, QString(), twoOfOneShape());
    QCOMPARE(c.tune(), QStringLiteral("菩萨蛮"));
    QCOMPARE(c.alsoTunes(), QStringList{QStringLiteral("子夜歌")});
    QCOMPARE(c.verdict(), QStringLiteral("合谱（菩萨蛮 正体）；句式亦同《子夜歌》"));
    // A 词 whose tune is not named is read the same way.
    QCOMPARE(check(QString::fromUtf8(pingLin), DeskCheck::Kind::Ci, QString(), twoOfOneShape())
                 .verdict(),
             c.verdict());
}

void TestDeskCheck::ancient()
{
    const QString text = QStringLiteral("床前明月光，疑是地上霜。举头望明月。");
    const DeskCheck c = check(text);
    QCOMPARE(c.reading(), DeskCheck::Reading::Ancient);
    QCOMPARE(c.verdict(), QStringLiteral("古体（不拘平仄）：句式不合近体诗，也不合词谱中任何一调"));
    QCOMPARE(c.marks().size(), 15);
    QVERIFY(c.departures().isEmpty());
    QVERIFY(!c.formCheck().applies);
}

void TestDeskCheck::notRegulated()
{
    const DeskCheck c =
        check(QStringLiteral("床前明月光，疑是地上霜。举头望明月。"), DeskCheck::Kind::Shi);
    QCOMPARE(c.reading(), DeskCheck::Reading::NotRegulated);
    QCOMPARE(
        c.verdict(),
        QStringLiteral("句式不合近体诗：近体诗四句或八句，句皆五字或七字（今3句，5、5、5字）"));
    QCOMPARE(c.marks().size(), 15);
    // Nothing typed, nothing said.
    QVERIFY(check(QStringLiteral("  \n abc")).verdict().isEmpty());
    QCOMPARE(check(QString()).reading(), DeskCheck::Reading::Empty);
}

void TestDeskCheck::unknownTune()
{
    const DeskCheck c =
        check(QString::fromUtf8(pingLin), DeskCheck::Kind::Ci, QStringLiteral("念奴娇"));
    QCOMPARE(c.reading(), DeskCheck::Reading::Ci);
    QVERIFY2(c.verdict().startsWith(QStringLiteral("词谱中没有《念奴娇》")),
             qPrintable(c.verdict()));
    // The tones are marked all the same.
    QCOMPARE(c.marks().size(), PoemText::hanCount(QString::fromUtf8(pingLin)));
    const DeskCheck none =
        check(QStringLiteral("床前明月光，疑是地上霜。举头望明月。"), DeskCheck::Kind::Ci);
    QCOMPARE(none.verdict(), QStringLiteral("句式不合词谱中任何一调：请选定词调"));
}

void TestDeskCheck::noForm()
{
    // Of no form of its tune: where the runs leave the nearest form, at its first character.
    const QString longer = QString::fromUtf8(pingLin).replace(QStringLiteral("暝色入高楼"),
                                                              QStringLiteral("暝色入高楼台"));
    const DeskCheck c = check(longer, DeskCheck::Kind::Ci, QStringLiteral("菩萨蛮"));
    QCOMPARE(c.tuneCheck().verdict, TuneCheck::Verdict::NoForm);
    QCOMPARE(c.verdict(), QStringLiteral("此词与本调各体句式皆不合：第3句6字，正体此句5字"));
    QCOMPARE(c.departures().size(), 1);
    QCOMPARE(c.departures().first().offset, int(longer.indexOf(u'暝')));
    const DeskCheck shorter = check(QStringLiteral("平林漠漠烟如织，寒山一带伤心碧。"),
                                    DeskCheck::Kind::Ci, QStringLiteral("菩萨蛮"));
    QCOMPARE(shorter.verdict(), QStringLiteral("此词与本调各体句式皆不合：今2句，正体8句"));
}

void TestDeskCheck::longPaste()
{
    QString paste;
    while (paste.size() < 10000)
        paste += QString::fromUtf8(height) + u'\n';
    paste.truncate(10000);
    const DeskCheck c = check(paste);
    QVERIFY(c.stopped());
    QVERIFY(c.text().text().size() <= DeskText::limit);
    // Cut after a clause's end.
    QVERIFY(PoemText::isPunctuation(c.text().text().back().unicode())
            || c.text().text().back() == u'\n');
    QVERIFY2(c.verdict().startsWith(
                 QStringLiteral("文字太长，只检测了前%1字：").arg(c.text().text().size())),
             qPrintable(c.verdict()));
    QVERIFY(!c.marks().isEmpty());
    for (const CharMark &m : c.marks())
        QVERIFY(m.offset < DeskText::limit);
    // A text within the limit is read whole.
    QVERIFY(!check(paste.left(DeskText::limit)).stopped());
}

void TestDeskCheck::books()
{
    const QString text = QString::fromUtf8(stork);
    // 词林正韵 for a 诗: its 部 as the groups.
    const DeskCheck cilin = inBook(text, DeskCheck::RhymeBook::Cilin);
    QCOMPARE(cilin.book(), DeskCheck::RhymeBook::Cilin);
    QCOMPARE(rhymeGroups(cilin), QStringLiteral("第十二部 第十二部"));
    QVERIFY2(cilin.verdict().startsWith(QStringLiteral("合律 · 五言绝句")),
             qPrintable(cilin.verdict()));
    QCOMPARE(rhymeGroups(inBook(text, DeskCheck::RhymeBook::Pingshui)),
             QStringLiteral("下平十一尤 下平十一尤"));
    // 平水韵 for a 词: its groups as the 部, by which the rhymes are judged: 织 (入声十三职)
    // and 碧 (入声十一陌), 程 (下平八庚) and 亭 (下平九青) are one 部 of 词林正韵 each, and
    // two groups of 平水韵.
    const DeskCheck ci = inBook(QString::fromUtf8(pingLin), DeskCheck::RhymeBook::Pingshui,
                                DeskCheck::Kind::Ci, QStringLiteral("菩萨蛮"));
    QCOMPARE(ci.book(), DeskCheck::RhymeBook::Pingshui);
    QCOMPARE(rhymeGroups(ci).split(u' ').mid(2, 2),
             (QStringList{QStringLiteral("下平十一尤"), QStringLiteral("下平十一尤")}));
    QCOMPARE(ci.verdict(), QStringLiteral("与《菩萨蛮》正体不合：第2句失韵；第8句失韵"));
    QCOMPARE(ci.departures().size(), 2);
    QCOMPARE(ci.departures().at(1).offset, int(QString::fromUtf8(pingLin).lastIndexOf(u'亭')));
    QCOMPARE(inBook(QString::fromUtf8(pingLin), DeskCheck::RhymeBook::Cilin, DeskCheck::Kind::Ci,
                    QStringLiteral("菩萨蛮"))
                 .verdict(),
             QStringLiteral("合谱（菩萨蛮 正体）"));
    // The table of 部 as groups holds every 部.
    QCOMPARE(DeskRhymes::cilinGroups().groups().size(), 19);
}

void TestDeskCheck::modernBook()
{
    // 得 is an old 入声 character, oblique in 平水韵 and level (dé) in 中华新韵: in the level
    // 2nd slot of the 3rd clause it departs in the old book alone.
    const QString text = QString::fromUtf8(stork).replace(u'穷', u'得');
    const DeskCheck old = inBook(text, DeskCheck::RhymeBook::Pingshui);
    const DeskCheck modern = inBook(text, DeskCheck::RhymeBook::Xinyun);
    QCOMPARE(modern.book(), DeskCheck::RhymeBook::Xinyun);
    QVERIFY2(old.verdict().startsWith(QStringLiteral("不合近体格律：第3句第2字应平")),
             qPrintable(old.verdict()));
    QVERIFY2(modern.verdict().startsWith(QStringLiteral("合律")), qPrintable(modern.verdict()));
    QCOMPARE(old.departures().size(), 1);
    QCOMPARE(old.departures().first().offset, int(text.indexOf(u'得')));
    QVERIFY(modern.departures().isEmpty());
}

void TestDeskCheck::runEnds()
{
    // A 词's runs end at every clause end the reader types, 、 and quotes apart; the places
    // stay those of the text.
    const DeskText t(QStringLiteral("凭栏处、潇潇雨歇：抬望眼.“仰天长啸”"));
    QCOMPARE(t.runText(), QStringLiteral("凭栏处、潇潇雨歇，抬望眼，“仰天长啸”"));
    QCOMPARE(t.text(), t.typed());
}

QTEST_GUILESS_MAIN(TestDeskCheck)
#include "tst_deskcheck.moc"
