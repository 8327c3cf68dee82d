// How the variant table is made (the lining-up of two texts of a poem, the admission of a
// pair) and how it is read (VariantFold): text alone, with no database.
#include "text/SearchText.h"
#include "text/VariantFold.h"
#include "variants/VariantEvidence.h"
#include "variants/VariantTable.h"

#include <QtTest>

namespace {

// The conversion handed to unihanPairs() and exclusions(), so that their characters are compared
// in the same form as the texts.
QString t2s(const QString &s)
{
    return SearchText::unfolded(s);
}

// Goes through UCS-4, so a character outside the BMP comes back whole and not as half a surrogate
// pair. The string must not be empty, as first() needs an element.
char32_t c(const char *utf8)
{
    return char32_t(QString::fromUtf8(utf8).toUcs4().first());
}

VariantPair pair(const char *a, const char *b)
{
    return VariantPair(c(a), c(b));
}

} // namespace

Q_DECLARE_METATYPE(QList<VariantPair>)

class TestVariants : public QObject
{
    Q_OBJECT

private slots:
    void linedUp_data();
    void linedUp();
    void evidenceCountsPoems();
    void admission();
    void unihanThroughT2s();
    void exclusionsNeedAReason();
    void foldReadsRows();
    void foldOutsideTheBmp();
};

void TestVariants::linedUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QList<VariantPair>>("pairs");
    QTest::newRow("江雪: after t2s, 蹤 and 踪 are one")
        << "千山鳥飛絕，萬逕人蹤滅。"
        << "千山鸟飞绝，万径人踪灭。" << QList<VariantPair>{pair("迳", "径")};
    // The bracketed note would make the first clause longer than its partner; with it dropped,
    // five characters face five. The other text also has a different mark between the clauses and
    // none at the end.
    QTest::newRow("punctuation and notes do not count")
        << "萬逕（一作徑）人蹤滅，千山鳥飛絕。"
        << "万径人踪灭。千山鸟飞绝" << QList<VariantPair>{pair("迳", "径")};
    // The last clauses differ by 回 and 廻, but the extra comma makes three clauses face two, and no
    // pair may come of that.
    QTest::newRow("clauses of another length are skipped")
        << "君不見黃河之水天上來，奔流到海不復回。"
        << "君不见，黄河之水天上来，奔流到海不复廻。" << QList<VariantPair>{};
    // Two differences in a clause still give pairs at this stage. Pairs like 秋/春 are dropped
    // later, when the table is made: see admission().
    QTest::newRow("another wording is no variant")
        << "紅豆生南國，秋來發故枝。"
        << "紅豆生南國，春來發幾枝。" << QList<VariantPair>{pair("秋", "春"), pair("故", "几")};
    // All five characters differ here, so the clause gives nothing at all, not even its first
    // differences.
    QTest::newRow("three differences in a clause: another wording")
        << "白日依山盡"
        << "紅霞落水中" << QList<VariantPair>{};
    QTest::newRow("each pair once") << "劒外忽傳，劒閣崢嶸"
                                    << "劍外忽傳，劍閣崢嶸" << QList<VariantPair>{pair("劒", "剑")};
}

void TestVariants::linedUp()
{
    QFETCH(QString, text);
    QFETCH(QString, other);
    QFETCH(QList<VariantPair>, pairs);
    QCOMPARE(VariantEvidence::differences(text, other), pairs);
}

void TestVariants::evidenceCountsPoems()
{
    // Two anthologies' texts of one poem are one poem's evidence.
    VariantEvidence e;
    // Each call brings one clause with one difference, so linedUp() reaches 3. The title is what
    // tells poems apart: the second 江雪 adds no new entry to the list of poems.
    e.add(QStringLiteral("江雪"), QStringLiteral("萬逕人蹤滅"), QStringLiteral("萬徑人蹤滅"));
    e.add(QStringLiteral("江雪"), QStringLiteral("萬逕人蹤滅"), QStringLiteral("万径人踪灭"));
    e.add(QStringLiteral("過香積寺"), QStringLiteral("古木無人逕"), QStringLiteral("古木無人徑"));
    QCOMPARE(e.linedUp(), 3);
    QCOMPARE(e.seen().size(), 1);
    QCOMPARE(e.seen().value(pair("迳", "径")), (QStringList{"江雪", "過香積寺"}));
}

void TestVariants::admission()
{
    // Two poems are enough to admit a pair; a single poem needs Unihan beside it. An exclusion
    // holds however many poems speak for the pair, as 沈/沉 shows with three.
    const QHash<VariantPair, QStringList> seen{
        {pair("迳", "径"), {"江雪", "過香積寺"}}, // two poems
        {pair("僊", "仙"), {"一首"}}, // one poem, and Unihan
        {pair("秋", "春"), {"相思"}}, // one poem, nothing else
        {pair("沈", "沉"), {"甲", "乙", "丙"}}, // excluded
        {pair("回", "廻"), {"甲", "乙", "丙"}},
        {pair("回", "徊"), {"甲", "乙"}}, // shares 回 with a stronger pair
    };
    const QHash<VariantPair, QStringList> unihan{{pair("僊", "仙"), {"kSemanticVariant"}},
                                                 {pair("径", "路"), {"kZVariant"}}};
    const QHash<VariantPair, QString> excluded{{pair("沈", "沉"), QStringLiteral("a surname")}};
    // The more frequent character becomes the representative: 径 with 50 over 迳 with 9. Characters
    // missing here, such as 僊 and 廻, count as 0 through value().
    const QHash<char32_t, qint64> frequency{
        {c("径"), 50}, {c("迳"), 9}, {c("仙"), 40}, {c("回"), 90}};
    const VariantTable table(seen, unihan, excluded,
                             [&](char32_t x) { return frequency.value(x); });
    QStringList rows;
    for (const VariantTable::Row &r : table.rows()) {
        // The representative may be either half of the pair, so the character that folds into it
        // is the other half. A row then reads as folded character, representative, number of poems
        // and Unihan fields.
        const char32_t other = r.representative == r.pair.first ? r.pair.second : r.pair.first;
        rows << QString::fromUcs4(&other, 1) + QString::fromUcs4(&r.representative, 1)
                + QString::number(r.poems.size()) + r.unihan.join(QLatin1Char(','));
    }
    // Strongest first; Unihan alone admits no pair that was never seen (径/路).
    QCOMPARE(rows, (QStringList{"廻回3", "迳径2", "僊仙1kSemanticVariant"}));
    QStringList left;
    for (const VariantTable::LeftOut &l : table.leftOut())
        left << l.pair.text() + QLatin1Char(' ') + l.reason;
    // 秋/春 stands in neither list: it is dropped without a reason being recorded. 回/徊 has its two
    // poems, but 回 is already taken by 回/廻 with three, and a second pair would fold three
    // characters together.
    QCOMPARE(left,
             (QStringList{"沈/沉 excluded: a surname",
                          "回/徊 shares 回 with 回/廻, which is stronger"}));

    // What the table writes, VariantFold reads back.
    const VariantFold fold(table.table({QStringLiteral("a header")}));
    QVERIFY2(fold.error().isEmpty(), qPrintable(fold.error()));
    // 徊 and 沈 come through unchanged because their pairs were left out.
    QCOMPARE(fold.fold(QStringLiteral("萬迳廻僊徊沈")), QStringLiteral("萬径回仙徊沈"));
    QVERIFY(table.leftOutTable({}).startsWith("沈\t沉\t3\texcluded: a surname\n"));
}

void TestVariants::unihanThroughT2s()
{
    const QByteArray file = "# Unihan_Variants.txt\n"
                            "U+528D\tkSemanticVariant\tU+5292<kMatthews U+91FC<kFenn\n"
                            "U+9057\tkSemanticVariant\tU+7ED5<kLau\n"
                            "U+5F8C\tkSemanticVariant\tU+540E<kMatthews\n"
                            "U+4E7E\tkSpecializedSemanticVariant\tU+5E72<kFenn\n"
                            "U+5F91\tkZVariant\tU+5F84\n"
                            "U+5F91\tkTraditionalVariant\tU+9015\n";
    // The first line names two targets, each with a source after the "<", and gives two pairs. 徑
    // and 径 fall together after conversion just as 後 and 后 do, so no pair is left of them.
    const QHash<VariantPair, QStringList> pairs = VariantTable::unihanPairs(file, t2s);
    // 劍 is 剑 after t2s; 後 and 后 are one after it; kSpecializedSemanticVariant and the
    // other fields are not read.
    QCOMPARE(pairs.value(pair("剑", "劒")), QStringList{"kSemanticVariant"});
    QCOMPARE(pairs.value(pair("剑", "釼")), QStringList{"kSemanticVariant"});
    QCOMPARE(pairs.value(pair("遗", "绕")), QStringList{"kSemanticVariant"});
    QVERIFY(!pairs.contains(pair("乾", "干")));
    QVERIFY(!pairs.contains(pair("迳", "径")));
    // The size closes the list: nothing beyond the three pairs above may come out of the six data
    // lines.
    QCOMPARE(pairs.size(), 3);
}

void TestVariants::exclusionsNeedAReason()
{
    QString error;
    const QHash<VariantPair, QString> excluded = VariantTable::exclusions(
        "# comment\n沈\t沉\ta surname\n辯\t辨\ttwo words\n予\t余\n", t2s, &error);
    QCOMPARE(excluded.value(pair("沈", "沉")), QStringLiteral("a surname"));
    // Compared after t2s, as the texts are.
    QCOMPARE(excluded.value(pair("辩", "辨")), QStringLiteral("two words"));
    QVERIFY(!excluded.contains(pair("予", "余")));
    QCOMPARE(error, QStringLiteral("line 4: two characters and a reason\n"));
}

void TestVariants::foldReadsRows()
{
    // A character in a second row would fold three together: the row is refused.
    const VariantFold fold("# c\n迳\t径\t6\t-\t江雪\n劒\t剑\t12\n路\t径\t1\nxy\tz\n");
    // Two of the four rows are taken. Fields after the first two do not matter: one accepted row
    // has five and the other three.
    QCOMPARE(fold.pairs().size(), 2);
    QCOMPARE(fold.error(),
             QStringLiteral("line 4 repeats a character of an earlier pair\n"
                            "line 5 is not a pair of characters"));
    // The first character folds into the second. 路 stays, since its row was refused.
    QCOMPARE(fold.fold(QStringLiteral("迳径路劒")), QStringLiteral("径径路剑"));
    const QString plain = QStringLiteral("床前明月光");
    QCOMPARE(fold.fold(plain), plain);
    // A fold built without a table has no pairs and gives the text back as it is.
    QCOMPARE(VariantFold().fold(plain), plain);
    // The digest follows the pairs, not the evidence.
    QCOMPARE(VariantFold("迳\t径\t9\t-\t甲\n劒\t剑\n").digest(), fold.digest());
    QVERIFY(VariantFold("迳\t径\n").digest() != fold.digest());
}

void TestVariants::foldOutsideTheBmp()
{
    const VariantFold fold("𫘞\t驼\n𠀁\t𠀂\n");
    // 𫘞 takes two UTF-16 units and 驼 one, so the string shrinks from six units to five. Replacing
    // unit by unit would break it.
    QCOMPARE(fold.fold(QStringLiteral("駱𫘞山𠀁")), QStringLiteral("駱驼山𠀂"));
    // The overload for a single code point must agree with the one for strings.
    QCOMPARE(fold.fold(c("𠀁")), c("𠀂"));
}

QTEST_GUILESS_MAIN(TestVariants)
#include "tst_variants.moc"
