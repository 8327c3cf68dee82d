// lumo-import on the real chinese-poetry package, where LUMO_POETRY_PACKAGE names it
// (scripts/test fetches it): the whole collection read and indexed, and a file of it
// damaged in a way that only the real package's sums can tell.
#include "db/CatalogueSummary.h"
#include "import/Anthology.h"
#include "import/Importer.h"
#include "import/PackageReader.h"
#include "search/PoemSearch.h"
#include "tests/ImportFixture.h"
#include "tests/TestFiles.h"
#include "text/ChineseConverter.h"
#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestRealPackage : public QObject, private ImportFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realPackageDamaged_data();
    void realPackageDamaged();
    void realPackage();
};

void TestRealPackage::initTestCase()
{
    QVERIFY(db.isOpen());
}

void TestRealPackage::realPackageDamaged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    // Only the real package's own list of SHA-256 sums tells this file from the real one:
    // the same size, the same shape, one character another. badPackage has the rest.
    QTest::newRow("a 宋词 character changed")
        << "songci/ci.song.2000.json" << byteChanged
        << "songci/ci.song.2000.json: not the file of chinese-poetry 2.0.1 (SHA-256 ";
}

void TestRealPackage::realPackageDamaged()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, message);
    const QString real = qEnvironmentVariable("LUMO_POETRY_PACKAGE");
    if (real.isEmpty() || !QFileInfo(real).isDir())
        QSKIP("LUMO_POETRY_PACKAGE does not name the chinese-poetry package");
    // The real package as links to its files, one of them replaced.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("package"));
    QProcess cp;
    cp.start(QStringLiteral("cp"),
             {QStringLiteral("-rs"), QFileInfo(real).absoluteFilePath(), folder});
    QVERIFY(cp.waitForFinished() && cp.exitCode() == 0);
    QFile f(folder + QStringLiteral("/dist/") + file);
    const QByteArray bytes = damaged(TestFiles::read(f.fileName()), content);
    QVERIFY(f.remove());
    if (!content.isNull()) {
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
    }
    refused(folder, message);
}

void TestRealPackage::realPackage()
{
    const QString folder = qEnvironmentVariable("LUMO_POETRY_PACKAGE");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        QSKIP("LUMO_POETRY_PACKAGE does not name the chinese-poetry package");
    Importer importer;
    QCOMPARE(importer.run(folder), 0);
    QVERIFY(importer.summary().poems > 300000);
    // chinese-poetry 2.0.1 as its list of files has it, read whole.
    // 344,992 of the corpora, then 165 anthology poems of their own, 21 of them under new
    // poets.
    QCOMPARE(importer.summary().poems, 344992 + 165);
    QCOMPARE(importer.summary().loosePoems, 165);
    QCOMPARE(importer.summary().poets, 13783 + 21);
    // The 795 poets whose only biography was a 宋词 description of "--" alone have none
    // (BiographyJoin): 12,369 with them.
    QCOMPARE(importer.summary().biographies, 11574);
    const auto single = [this](const QString &sql) {
        QSqlQuery q = db.exec(sql);
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    };
    // tsc and poem hold the same keys with the same ids.
    QCOMPARE(single(QStringLiteral(
                 "SELECT COUNT(*) FROM tsc t JOIN poem p USING (dynastyno, poetno, poemno) "
                 "WHERE t.id = p.id")),
             QString::number(importer.summary().poems));
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM tsc")),
             QString::number(importer.summary().poems));
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM poem")),
             QString::number(importer.summary().poems));
    QCOMPARE(single(QStringLiteral(
                 "SELECT CONCAT(MIN(id), ' ', MAX(id), ' ', COUNT(DISTINCT id)) FROM poem")),
             QStringLiteral("1 %1 %1").arg(importer.summary().poems));
    // Codes in their forms: four digits, or past 9999 a letter and five digits.
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM tsc WHERE dynastyno NOT REGEXP '^[A-Z]$' "
                                   "OR poetno NOT REGEXP '^([0-9]{4}|[A-Z][0-9]{5})$' "
                                   "OR poemno NOT REGEXP '^([0-9]{4}|[A-Z][0-9]{5})$'")),
             QStringLiteral("0"));
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM poet WHERE dynastyno NOT REGEXP '^[A-Z]$' "
                                   "OR poetno NOT REGEXP '^([0-9]{4}|[A-Z][0-9]{5})$'")),
             QStringLiteral("0"));
    // Ids in code order.
    QCOMPARE(
        single(QStringLiteral("SELECT COUNT(*) FROM (SELECT id, ROW_NUMBER() OVER "
                              "(ORDER BY dynastyno, poetno, poemno) n FROM tsc) r WHERE id <> n")),
        QStringLiteral("0"));
    const QString text = single(
        QStringLiteral("SELECT content FROM poet WHERE dynastyno = 'O' AND poetno = '0023'"));
    QVERIFY(text.size() >= 13);
    QCOMPARE(text.mid(11, 2), QStringLiteral("某某"));
    QCOMPARE(single(QStringLiteral(
                 "SELECT CONCAT(dynasty, poet, caption) FROM tsc "
                 "WHERE dynastyno = 'A' AND poetno = '0001' AND poemno = '0000' AND id = 1")),
             QStringLiteral("先秦诗经关雎"));
    // One name's biographies, each account once: 杜甫's text carries his three times over.
    const QString du =
        single(QStringLiteral("SELECT p.content FROM poet p JOIN tsc t USING (dynastyno, poetno) "
                              "WHERE t.poet = '杜甫' AND t.dynastyno = 'C' LIMIT 1"));
    QCOMPARE(du.count(QStringLiteral("杜甫，字子美")), 1);
    QVERIFY(du.endsWith(QStringLiteral("今編詩十九卷。")));
    const QString li =
        single(QStringLiteral("SELECT p.content FROM poet p JOIN tsc t USING (dynastyno, poetno) "
                              "WHERE t.poet = '李清照' LIMIT 1"));
    QCOMPARE(li.count(QStringLiteral("号易安居士")), 2);
    QVERIFY(!li.contains(QStringLiteral("--")));
    // 重出: texts of ten Han characters or more under another title or poet.
    qInfo("重出: %d texts, %d poems", importer.summary().repeatGroups,
          importer.summary().repeatPoems);
    QCOMPARE(importer.summary().repeatGroups, 2544);
    QCOMPARE(importer.summary().repeatPoems, 5166);
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM repeat_poem")),
             QString::number(importer.summary().repeatPoems));
    // 两个黄鹂鸣翠柳: 全唐诗's 絕句四首 三, and 水墨唐诗's and 千家诗's 绝句 of their own.
    QCOMPARE(single(QStringLiteral(
                 "SELECT GROUP_CONCAT(CONCAT(t.caption, '|', r.corpus, '|', r.others) "
                 "ORDER BY r.id SEPARATOR ' ') FROM repeat_poem r JOIN tsc t USING (id) "
                 "WHERE r.grp = (SELECT r2.grp FROM repeat_poem r2 JOIN poem p USING (id) "
                 "WHERE p.content LIKE '%窗含西嶺千秋雪%' LIMIT 1)")),
             QStringLiteral("絕句四首 三|全唐诗|2 绝句|水墨唐诗|2 絕句|千家诗|2"));
    // The search index of the whole collection.
    QCOMPARE(single(QStringLiteral("SELECT poems FROM search_info")),
             QString::number(importer.summary().poems));
    PoemSearch search(db.connection());
    QVERIFY(search.start(PoemSearch::wordsOf(QStringLiteral("人生若只如初見"))));
    const QList<PoemSearch::Hit> hits = search.next(10);
    QVERIFY(!hits.isEmpty());
    QCOMPARE(SearchText::normalize(
                 single(QStringLiteral("SELECT poet FROM tsc WHERE id = %1").arg(hits.first().id))),
             QStringLiteral("纳兰性德"));

    // The poem a reader names comes first: its title and poet, its title that many share,
    // its line that later titles quote.
    const QList<QStringList> named{
        {QStringLiteral("黄鹤楼 崔颢"), QStringLiteral("崔颢"), QStringLiteral("黄鹤楼")},
        {QStringLiteral("水调歌头 苏轼"), QStringLiteral("苏轼"), QStringLiteral("水调歌头"),
         QStringLiteral("明月几时有")},
        {QStringLiteral("春江花月夜"), QStringLiteral("张若虚"), QStringLiteral("春江花月夜")},
        {QStringLiteral("将进酒"), QStringLiteral("李白"), QStringLiteral("将进酒")},
        {QStringLiteral("静夜思"), QStringLiteral("李白"), QStringLiteral("静夜思")},
        {QStringLiteral("春晓"), QStringLiteral("孟浩然"), QStringLiteral("春晓")},
        {QStringLiteral("千山鸟飞绝"), QStringLiteral("柳宗元"), QStringLiteral("江雪")},
        {QStringLiteral("明月几时有"), QStringLiteral("苏轼"), QStringLiteral("水调歌头"),
         QStringLiteral("明月几时有")},
    };
    for (const QStringList &c : named) {
        QVERIFY(search.start(PoemSearch::wordsOf(c.at(0))));
        const QList<PoemSearch::Hit> first = search.next(1);
        QVERIFY2(!first.isEmpty(), qPrintable(c.at(0)));
        const PoemSearch::Hit &h = first.first();
        QVERIFY2(h.poet == c.at(1) && h.title.startsWith(c.at(2))
                     && (c.size() < 4 || h.text.contains(c.at(3))),
                 qPrintable(QStringLiteral("%1: %2 %3").arg(c.at(0), h.poet, h.title)));
    }

    // The poem lists' extras, filled a share of poets at a time, agree with each list's
    // own captions over the whole collection.
    const QChar sep = CatalogueSummary::separator();
    QSqlQuery lists = db.exec(QStringLiteral("SELECT poemnos, captions, openings, normalized, "
                                             "normalized_openings FROM catalogue_poem_list"));
    int listed = 0;
    int opened = 0;
    while (lists.next()) {
        ++listed;
        const QStringList captions = lists.value(1).toString().split(sep);
        const QStringList openings = lists.value(2).toString().split(sep);
        QCOMPARE(openings.size(), lists.value(0).toString().split(sep).size());
        QCOMPARE(lists.value(3).toString().split(sep), SearchText::normalizeAll(captions));
        QCOMPARE(lists.value(4).toString().split(sep), SearchText::normalizeAll(openings));
        QHash<QString, int> seen;
        for (const QString &c : captions)
            ++seen[c];
        for (qsizetype i = 0; i < captions.size(); ++i) {
            if (seen.value(captions.at(i)) < 2)
                QCOMPARE(openings.at(i), QString());
            else
                opened += !openings.at(i).isEmpty();
        }
    }
    QCOMPARE(listed, importer.summary().poets);
    qInfo("%d poems of repeated titles opened in the lists", opened);
    QVERIFY(opened > 20000);

    // Every clause of four characters or more of every anthology poem finds a poem of its
    // author: the corpus poem it was matched to, through its own text or the anthology's,
    // or the poem of its own it became. 床前明月光 is one of them.
    PackageReader reader;
    QVERIFY(reader.read(folder));
    ChineseConverter converter;
    int clauses = 0;
    QStringList lost;
    for (const Anthology &a : std::as_const(reader.anthologies)) {
        for (const Anthology::Entry &e : a.entries) {
            // 朱庆馀 of 水墨唐诗 is the corpus's 朱慶餘, whose name normalizes to 朱庆余.
            const QStringList author{SearchText::normalize(e.author),
                                     SearchText::normalize(converter.convert(e.author))};
            for (const QString &clause : PoemText::clauseTexts(e.content)) {
                if (PoemText::hanCount(clause) < 4)
                    continue;
                ++clauses;
                bool found = false;
                // A statement cut off by the reader's time-out on a busy machine is tried
                // again; a broken index is not.
                for (int attempt = 0; attempt < 3 && !found; ++attempt) {
                    QVERIFY(search.start(PoemSearch::wordsOf(clause)));
                    while (!found && !search.atEnd() && search.error().isEmpty())
                        for (const PoemSearch::Hit &h : search.next(200))
                            found = found || author.contains(h.poet);
                    if (search.error().isEmpty() || search.indexUnusable())
                        break;
                    qWarning("%s: %s, again", qPrintable(clause), qPrintable(search.error()));
                }
                QVERIFY2(search.error().isEmpty(),
                         qPrintable(clause + QLatin1String(": ") + search.error()));
                if (!found)
                    lost << e.source + QLatin1Char(' ') + e.author + QLatin1Char(' ') + clause;
            }
        }
    }
    QVERIFY2(lost.isEmpty(), qPrintable(lost.mid(0, 20).join(QLatin1Char('\n'))));
    qInfo("%d clauses of four characters or more, each found", clauses);
    QVERIFY(clauses > 12000);
}

QTEST_GUILESS_MAIN(TestRealPackage)
#include "tst_realpackage.moc"
