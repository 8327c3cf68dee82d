// The concordance's logic without a server: a Groonga command's escaping, the places of
// a word (overlapping, in the clause), its context in the line, the code-point order, the
// counts' grouping, and the CSV with its file written whole or the old one kept.

#include "concordance/ClausePosition.h"
#include "concordance/ConcordanceCounts.h"
#include "concordance/ConcordanceCsv.h"
#include "concordance/KwicContext.h"
#include "concordance/KwicOrder.h"
#include "concordance/Occurrences.h"
#include "print/WholeFile.h"
#include "search/GroongaCommand.h"
#include "tests/FileSizeLimit.h"
#include "tests/TestFiles.h"
#include "text/PoemText.h"
#include "text/SearchText.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// The tests call the logic directly with texts and numbers; the Groonga commands are compared as
// strings and not sent. The CSV's failed write is the one case that works on a file.
class TestConcordanceLogic : public QObject
{
    Q_OBJECT

private slots:
    void groongaEscaped_data();
    void groongaEscaped();
    void groongaControlCharacters_data();
    void groongaControlCharacters();
    void overlapping();
    void positions_data();
    void positions();
    void context_data();
    void context();
    void codePointOrder();
    void counts();
    void csv();
    void csvFailedWriteKeepsOldFile();
};

// Two layers of quoting, each with a backslash before quotes and backslashes: `phrase` makes the
// word a phrase of the query, and `value` makes that phrase an argument of the command line.
void TestConcordanceLogic::groongaEscaped_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("value");
    // The hostile words of the search tests: operators, quotes, a backslash, SQL.
    QTest::newRow("plain") << "明月"
                           << "\"明月\""
                           << "\"\\\"明月\\\"\"";
    // The operators get no backslash of their own; inside the phrase's quotes they are plain
    // characters.
    QTest::newRow("operators") << "+y<z>~w"
                               << "\"+y<z>~w\""
                               << "\"\\\"+y<z>~w\\\"\"";
    QTest::newRow("more operators") << "p=q|r^s$t"
                                    << "\"p=q|r^s$t\""
                                    << "\"\\\"p=q|r^s$t\\\"\"";
    QTest::newRow("OR") << "OR"
                        << "\"OR\""
                        << "\"\\\"OR\\\"\"";
    // The word's one quote becomes \" in the phrase. In the value both of those characters are
    // escaped again, which gives three backslashes and the quote.
    QTest::newRow("a quote") << "a\"b"
                             << "\"a\\\"b\""
                             << "\"\\\"a\\\\\\\"b\\\"\"";
    // One backslash doubles in each layer: two in the phrase, four in the value.
    QTest::newRow("a backslash") << "a\\b"
                                 << "\"a\\\\b\""
                                 << "\"\\\"a\\\\\\\\b\\\"\"";
    QTest::newRow("a single quote") << "'; DROP TABLE tsc; --"
                                    << "\"'; DROP TABLE tsc; --\""
                                    << "\"\\\"'; DROP TABLE tsc; --\\\"\"";
    QTest::newRow("options") << "--table x"
                             << "\"--table x\""
                             << "\"\\\"--table x\\\"\"";
}

void TestConcordanceLogic::groongaEscaped()
{
    QFETCH(QString, word);
    QFETCH(QString, phrase);
    QFETCH(QString, value);
    QCOMPARE(GroongaCommand::phrase(word), phrase);
    QCOMPARE(GroongaCommand::value(GroongaCommand::phrase(word)), value);
    // The whole command: the value stands as one argument after --query.
    const QString command = GroongaCommand::select(QStringLiteral("t"), QStringLiteral("body"),
                                                   {word}, QStringLiteral("_key"));
    // The text on both sides is part of the check: the escaped value has to end exactly where the
    // next option begins, so no piece of the word can stand as an argument of its own.
    QVERIFY(command.contains(QStringLiteral(" --query ") + value + QStringLiteral(" --output")));
    // A line break, which would end the command, is written as its escape.
    QCOMPARE(GroongaCommand::value(QStringLiteral("a\nb")), QStringLiteral("\"a\\nb\""));
}

void TestConcordanceLogic::groongaControlCharacters_data()
{
    QTest::addColumn<QString>("text");
    // A null value means that the text is refused. The five characters that pass are tab, CR, LF,
    // BS and FF, each written as a backslash and a letter.
    QTest::addColumn<QString>("value"); // null: refused
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("\"a\\tb\"");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("\"a\\r\\nb\"");
    QTest::newRow("BS FF") << QStringLiteral("a\b\fb") << QStringLiteral("\"a\\b\\fb\"");
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                         << QString();
    QTest::newRow("NUL at the end") << QString(QStringLiteral("a") + QChar(0)) << QString();
    QTest::newRow("SOH") << QStringLiteral("a\x01b") << QString();
    QTest::newRow("ESC") << QStringLiteral("a\x1b[2Jb") << QString();
    QTest::newRow("DEL") << QStringLiteral("a\x7f") << QString();
    // U+0085 lies above ASCII, in the second block of control characters, so a check for values
    // below 0x20 and for DEL would let it through.
    QTest::newRow("C1 NEL") << QString(QStringLiteral("a") + QChar(0x85)) << QString();
}

void TestConcordanceLogic::groongaControlCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    // A NUL ends the command where it stands, and Groonga's value has no escape for any
    // control character but these five: the others are refused, never sent cut.
    QCOMPARE(GroongaCommand::value(text).isNull(), value.isNull());
    QCOMPARE(GroongaCommand::value(text), value);
    const QString command =
        GroongaCommand::select(QStringLiteral("t"), QStringLiteral("body"), {text});
    QCOMPARE(command.isNull(), value.isNull());
    // A refused word next to a good one refuses the whole command. Leaving the word out would run
    // a wider search than the one asked for.
    if (value.isNull())
        QCOMPARE(GroongaCommand::select(QStringLiteral("t"), QStringLiteral("body"),
                                        {QStringLiteral("明月"), text}, QStringLiteral("_key")),
                 QString());
}

// The search goes on one character after a place found, not after its end, so 人人人 holds 人人 at 0
// and at 1.
void TestConcordanceLogic::overlapping()
{
    QCOMPARE(Occurrences::starts(QStringLiteral("人人人"), QStringLiteral("人人")),
             (QList<int>{0, 1}));
    QCOMPARE(Occurrences::count(QStringLiteral("人人人"), QStringLiteral("人人")), 2);
    QCOMPARE(Occurrences::count(QStringLiteral("哈哈哈哈"), QStringLiteral("哈哈哈")), 2);
    // Each 𠀀 takes two UTF-16 units. The three of them are six units long and still hold the pair
    // twice, as with characters inside the BMP.
    QCOMPARE(Occurrences::count(QStringLiteral("𠀀𠀀𠀀"), QStringLiteral("𠀀𠀀")), 2);
    // An empty word has no places, where a plain search would find it at each index.
    QCOMPARE(Occurrences::count(QStringLiteral("明月"), QString()), 0);
    // The one place a row stands for, in the text as shown (traditional here).
    QCOMPARE(SearchText::findOccurrence(QStringLiteral("人人人"), QStringLiteral("人人"), 1),
             (QList<SearchText::Span>{{1, 2}}));
    // The last argument counts places from 0, so 1 asks for the second 明月. It starts at unit 6,
    // after the first at 3 and the comma at 5.
    QCOMPARE(
        SearchText::findOccurrence(QStringLiteral("舉頭望明月，明月"), QStringLiteral("明月"), 1),
        (QList<SearchText::Span>{{6, 2}}));
    QVERIFY(
        SearchText::findOccurrence(QStringLiteral("明月"), QStringLiteral("明月"), 1).isEmpty());
}

void TestConcordanceLogic::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("position"); // index into ClausePosition::all()
    QTest::addColumn<QList<int>>("starts");
    // The clauses are 愁人愁, 愁, 一愁到底愁 and, after the line break, 月下愁 with a note in brackets. The 愁
    // at 4 is a clause by itself and so counts both as first and as last.
    const QString t = QStringLiteral("愁人愁，愁，一愁到底愁。\n月（注愁）下愁");
    QTest::newRow("anywhere") << t << "愁" << 0 << QList<int>{0, 2, 4, 7, 10, 16, 19};
    QTest::newRow("first") << t << "愁" << 1 << QList<int>{0, 4};
    QTest::newRow("last") << t << "愁" << 2 << QList<int>{2, 4, 10, 19};
    QTest::newRow("2nd") << t << "愁" << 4 << QList<int>{7};
    // In 愁人愁 the third character is at 2. In the last line the note is not counted, so 月, 下, 愁 are
    // first, second and third, and the 愁 at 19 matches; the one inside the note at 16 does not.
    QTest::newRow("3rd, the note left out") << t << "愁" << 5 << QList<int>{2, 19};
    QTest::newRow("a word at the end")
        << QStringLiteral("举头望明月，低头") << "明月" << 2 << QList<int>{3};
    // The same place as in the row above: a word is last by where it ends, and second, third or
    // fourth by where it starts.
    QTest::newRow("a word, 4th") << QStringLiteral("举头望明月，低头") << "明月" << 6
                                 << QList<int>{3};
    QTest::newRow("outside the BMP, last")
        << QStringLiteral("山𠀀，𠀀山") << "𠀀" << 2 << QList<int>{1};
}

void TestConcordanceLogic::positions()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(int, position);
    QFETCH(QList<int>, starts);
    QList<int> got;
    // The rows give a position by its index in all(), so a change of that order means changing the
    // numbers in positions_data() too.
    for (const Occurrences::Found &f :
         Occurrences::at(text, word, ClausePosition::all().at(position)))
        got << f.start;
    QCOMPARE(got, starts);
}

void TestConcordanceLogic::context_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("beforeKey");
    QTest::newRow("within the line")
        << QStringLiteral("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。") << 2 << 2 << "床前"
        << "光，疑是地上霜。"
        << "前床";
    // Thirteen characters stand on each side of 月 and twelve are kept, the nearest ones: 一 falls
    // away before it and 丙 after it.
    QTest::newRow("twelve at most")
        << QStringLiteral("一二三四五六七八九十甲乙丙月一二三四五六七八九十甲乙丙") << 13 << 1
        << "二三四五六七八九十甲乙丙"
        << "一二三四五六七八九十甲乙"
        << "丙乙甲十九八七六五四三二";
    // `start` counts UTF-16 units, hence 4 after two characters. The key is turned round by code
    // points, since reversing the units would break the surrogate pairs.
    QTest::newRow("code points outside the BMP") << QStringLiteral("𠀀𠀁月𠀂") << 4 << 1 << "𠀀𠀁"
                                                 << "𠀂"
                                                 << "𠀁𠀀";
}

void TestConcordanceLogic::context()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, beforeKey);
    const KwicContext::Parts parts = KwicContext::around(text, start, length);
    QCOMPARE(parts.before, before);
    QCOMPARE(parts.word, text.mid(start, length));
    QCOMPARE(parts.after, after);
    QCOMPARE(KwicContext::afterKey(text, start, length), after);
    // The text before the word with its nearest character first, so that sorting by this key
    // compares rows from the word outwards.
    QCOMPARE(KwicContext::beforeKey(text, start), beforeKey);
}

void TestConcordanceLogic::codePointOrder()
{
    // U+FF0C (，) sorts below U+20000 by code point, above it in UTF-16 units.
    QVERIFY(KwicOrder::compare(QStringLiteral("，"), QStringLiteral("𠀀")) < 0);
    // Shows why QString's own comparison will not do: 𠀀 begins with the surrogate 0xD840, which is
    // less than 0xFF0C.
    QVERIFY(QString::compare(QStringLiteral("，"), QStringLiteral("𠀀")) > 0);
    QVERIFY(KwicOrder::compare(QStringLiteral("月"), QStringLiteral("月光")) < 0);
    QCOMPARE(KwicOrder::compare(QStringLiteral("月"), QStringLiteral("月")), 0);
    // Stable: equal keys keep their order.
    QCOMPARE(KwicOrder::sorted({0, 1, 2, 3}, {"b", "a", "b", "a"}), (QList<int>{1, 3, 0, 2}));
}

void TestConcordanceLogic::counts()
{
    // 35 poets in two dynasties: the first 30 by occurrences, the rest summed.
    QList<PoetRanges::Poet> poets;
    // Ten ids for each poet, without gaps: poet 0 has 1 to 10 and poet 34 has 341 to 350. The
    // first 20 poets are of 唐 and the other 15 of 宋.
    for (int i = 0; i < 35; ++i)
        poets.append({i < 20 ? "C" : "E", QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("诗人%1").arg(i), 0, i * 10 + 1, i * 10 + 10});
    const PoetRanges ranges = PoetRanges::of(poets, {"唐", "宋"});
    QCOMPARE(ranges.poetOf(1), 0);
    QCOMPARE(ranges.poetOf(350), 34);
    QCOMPARE(ranges.poetOf(351), -1);
    QList<int> poems(35), occurrences(35);
    for (int i = 0; i < 35; ++i) {
        poems[i] = 1;
        occurrences[i] = i; // poet 34 most
    }
    // Poet 0 found nothing and should appear neither in a row of its own nor in the rest; the
    // other 34 poets fill the 30 rows and leave 4.
    poems[0] = 0;
    occurrences[0] = 0;
    const QList<ConcordanceCounts::Row> rows = ConcordanceCounts::of(ranges, poems, occurrences);
    QCOMPARE(rows.size(), 2 + 30 + 1);
    QCOMPARE(rows.at(0).name, QStringLiteral("唐"));
    // Twenty poets less poet 0, with one poem each; their occurrences are 1 + 2 + ... + 19 = 190.
    QCOMPARE(rows.at(0).poems, 19);
    QCOMPARE(rows.at(0).occurrences, 190);
    QCOMPARE(rows.at(1).name, QStringLiteral("宋"));
    QCOMPARE(rows.at(1).occurrences,
             20 + 21 + 22 + 23 + 24 + 25 + 26 + 27 + 28 + 29 + 30 + 31 + 32 + 33 + 34);
    QCOMPARE(rows.at(2).name, QStringLiteral("诗人34"));
    QCOMPARE(rows.at(2).dynasty, QStringLiteral("宋"));
    // Rows 2 to 31 are the thirty poets with the most occurrences, falling from 34, so the last of
    // them is 34 - 29 = 5.
    QCOMPARE(rows.at(31).name, QStringLiteral("诗人5"));
    const ConcordanceCounts::Row &rest = rows.last();
    QCOMPARE(rest.kind, ConcordanceCounts::Row::Rest);
    QCOMPARE(rest.poetCount, 4); // poets 1 to 4; poet 0 found nothing
    QCOMPARE(rest.occurrences, 1 + 2 + 3 + 4);
    // Indexes of the poets summed up here, in the same falling order as the rows above.
    QCOMPARE(rest.poets, (QList<int>{4, 3, 2, 1}));
}

void TestConcordanceLogic::csv()
{
    // A field is quoted when it holds an ASCII comma, a quote or a line break, and its quotes are
    // doubled; the full-width ，needs none. Rows end in CR LF, and the line break inside the title
    // stays a bare LF.
    const QByteArray rows =
        ConcordanceCsv::rows({{7, 0, "床前", "明月", "光，疑是", "李白", "唐", "静夜思"},
                              {8, 1, "他說\"", "明月", "\"，又", "某,甲", "唐", "行\n二"}});
    QCOMPARE(QString::fromUtf8(rows),
             QStringLiteral("前文,词,后文,诗人,朝代,诗题,编号\r\n"
                            "床前,明月,光，疑是,李白,唐,静夜思,7\r\n"
                            "\"他說\"\"\",明月,\"\"\"，又\",\"某,甲\",唐,\"行\n二\",8\r\n"));
    ConcordanceCounts::Row dynasty{ConcordanceCounts::Row::Dynasty, "唐", {}, 2, 3, {0}, 0};
    // The name is left empty because the CSV makes it from the number of poets: 2 gives 其余2位诗人.
    ConcordanceCounts::Row rest{ConcordanceCounts::Row::Rest, {}, {}, 5, 6, {1, 2}, 2};
    QCOMPARE(
        QString::fromUtf8(ConcordanceCsv::counts({dynasty, rest})),
        QStringLiteral("类别,名称,朝代,诗数,次数\r\n朝代,唐,,2,3\r\n其余,其余2位诗人,,5,6\r\n"));
}

void TestConcordanceLogic::csvFailedWriteKeepsOldFile()
{
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString path = here.filePath("rows.csv");
    // Bytes that occur nowhere at the start of the CSV, so even a partly overwritten file would
    // differ from them.
    const QByteArray old(1020, 'o');
    TestFiles::write(path, old);
    QList<KwicRow> many(200, KwicRow{1, 0, "床前", "明月", "光", "李白", "唐", "静夜思"});
    QString error;
    {
        // Holds until the end of this block. The second write below has to succeed, so it must
        // stand outside.
        FileSizeLimit limit(100);
        QVERIFY(limit.active());
        error = WholeFile::write(path, ConcordanceCsv::rows(many));
    }
    // The system's own text for a file grown too large, which shows that the write failed at the
    // limit and not for another reason.
    QCOMPARE(error, QString::fromLocal8Bit(strerror(EFBIG)));
    QCOMPARE(TestFiles::read(path), old);
    // Nothing but the old file is left: a failed write also has to remove what it had written
    // beside it.
    QCOMPARE(TestFiles::entries(here.path()), QStringList{"rows.csv"});
    // Written whole when it can be.
    QCOMPARE(WholeFile::write(path, ConcordanceCsv::rows(many)), QString());
    QCOMPARE(TestFiles::read(path), ConcordanceCsv::rows(many));
}

QTEST_MAIN(TestConcordanceLogic)
#include "tst_concordancelogic.moc"
