// The tone marks and the check of regulated verse: how long one poem takes, and how well
// the check tells the regulated poems of 唐诗三百首 from its 古诗.
//
//   lumo-prosody-bench PACKAGE_FOLDER [--runs N] [--failing N]
//   lumo-prosody-bench --check TEXT...   (the verdict and the marks after the check;
//                                         clauses split by ， 。 and /)
//   lumo-prosody-bench --marks TEXT...   (the tone marks alone, as of a 词)
//   lumo-prosody-bench --tune TUNE TEXT... (a 词's check against its tune, lines split by /)
//   lumo-prosody-bench PACKAGE_FOLDER --pinyin [--runs N]
//                                        (the pinyin alone: the time of one poem's readings
//                                         and where the readings of 全唐诗 and 全宋诗 came from)
//
// Time: the marks and the check of 春望 and of 登高 as the page asks for them (with each
// poem's own tonal pattern from the package), next to the marks alone, N runs each
// (default 2000). Quality: the poems that the two 唐诗三百首 files tag as 律诗 or 绝句, and
// those they tag as 古诗 with 4 or 8 clauses of 5 or 7 characters; the share of each that
// checks as 合律 (with or without a licence) and the share called 古体, with the page's
// tones and with the readings alone; and every 律诗 that fails by the readings alone with
// its departures (or the first N). The whole of
// 全唐诗 and 全宋诗: how many characters have no reading at all, and every poem checked.
// Then the check of a 词 against its tune (lumo_tunes): for twelve well-known 词 of 宋词, the
// tune looked up and the 词 checked (its marks made before), N runs each, and the verdicts.
// Last, where the tones come from: the share of two-tone marks (◐) in 宋词 and 全宋诗 as
// each rule comes in, the Han characters of 全唐诗 and 全宋诗 still without a reading, and
// what OpenCC's phrase-aware s2t would change in the simplified texts.

#include "import/TextCleaner.h"
#include "pinyin/PinyinChooser.h"
#include "pinyin/PoemPinyin.h"
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "prosody/Strains.h"
#include "prosody/ToneMarks.h"
#include "prosody/VerseChecker.h"
#include "prosody/WordReadings.h"
#include "text/CharacterForms.h"
#include "text/ChineseConverter.h"
#include "text/PoemText.h"
#include "tunes/CilinRhymes.h"
#include "tunes/TuneCheck.h"
#include "tunes/TuneTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

namespace {

// The `n` commonest characters of a count, each with its count (撐753), commonest first.
QStringList commonest(const QHash<char32_t, int> &counts, int n)
{
    QList<QPair<int, char32_t>> top;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        top << qMakePair(it.value(), it.key());
    std::sort(top.begin(), top.end(), std::greater<>());
    QStringList names;
    for (int i = 0; i < top.size() && i < n; ++i)
        names << QString::fromUcs4(&top.at(i).second, 1) + QString::number(top.at(i).first);
    return names;
}

QTextStream out(stdout);

// An unreadable file ends the program with status 1, so callers need no error path. Text that is
// not valid JSON gives a null document, whose array() and object() are empty: such a file adds
// nothing to the figures.
QJsonDocument readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out << "cannot read " << path << Qt::endl;
        std::exit(1);
    }
    return QJsonDocument::fromJson(f.readAll());
}

QStringList strings(const QJsonValue &v)
{
    return TextCleaner::strings(v);
}

// One poem of an anthology. sampleOf leaves strains and kind empty, and anthologies() adds them
// where the source has them; empty strains mean that the poem is judged by the readings alone.
struct Sample
{
    QString source;
    QString title;
    QString author;
    QString text;
    QString strains;
    QString kind; // 律诗, 绝句, 古诗 or empty
};

// The kind a tag or a section names: 五言律诗 and 七言律詩 are 律诗, and so on.
QString kindOf(const QString &tag)
{
    // Both scripts are matched but the simplified name is returned, so that 七言律詩 and 七言律诗 are
    // counted in one row.
    for (const QString &k : {QStringLiteral("律诗"), QStringLiteral("律詩")})
        if (tag.endsWith(k))
            return QStringLiteral("律诗");
    for (const QString &k : {QStringLiteral("绝句"), QStringLiteral("絕句")})
        if (tag.endsWith(k))
            return QStringLiteral("绝句");
    // Here the whole tag has to match, unlike the endings above: 五言古诗 counts, while 古诗 alone gives
    // an empty kind.
    for (const QString &k : {QStringLiteral("五言古诗"), QStringLiteral("七言古诗"),
                             QStringLiteral("五言古詩"), QStringLiteral("七言古詩")})
        if (tag == k)
            return QStringLiteral("古诗");
    return {};
}

// The tonal patterns of the files that `pattern` names, by poem id; of the ids given only,
// unless none are.
QHash<QString, QString> strainsOf(const QString &dist, const QString &pattern,
                                  const QSet<QString> &ids = {})
{
    QHash<QString, QString> found;
    const QStringList files =
        QDir(dist + QStringLiteral("/strains/json")).entryList({pattern}, QDir::Files);
    for (const QString &f : files)
        for (const QJsonValue &v : readJson(dist + QStringLiteral("/strains/json/") + f).array()) {
            const QJsonObject o = v.toObject();
            const QString id = o.value(QLatin1String("id")).toString();
            // A poem's lines are joined with newlines into one string, the form that
            // PoemProsody::of and Strains::clauses are given. Should an id occur twice, the one
            // read last stays.
            if (ids.isEmpty() || ids.contains(id))
                found.insert(id,
                             strings(o.value(QLatin1String("strains"))).join(QLatin1Char('\n')));
        }
    return found;
}

Sample sampleOf(const QJsonObject &o, const QString &source, const char *titleKey)
{
    Sample s;
    s.source = source;
    s.title = o.value(QLatin1String(titleKey)).toString();
    s.author = o.value(QLatin1String("author")).toString();
    s.text = TextCleaner::content(strings(o.value(QLatin1String("paragraphs"))));
    return s;
}

QList<Sample> anthologies(const QString &dist)
{
    QList<Sample> samples;
    // 唐诗三百首（全唐诗本）: tags, and ids that join the tonal patterns.
    const QJsonArray flat = readJson(dist + QStringLiteral("/quantangshi/唐诗三百首.json")).array();
    // The ids are gathered in a first pass so that strainsOf keeps the patterns of these poems
    // alone out of the many files it reads.
    QSet<QString> ids;
    for (const QJsonValue &v : flat)
        ids.insert(v.toObject().value(QLatin1String("id")).toString());
    const QHash<QString, QString> strains =
        strainsOf(dist, QStringLiteral("poet.tang.*.json"), ids);
    for (const QJsonValue &v : flat) {
        const QJsonObject o = v.toObject();
        Sample s = sampleOf(o, QStringLiteral("唐诗三百首（全唐诗本）"), "title");
        s.strains = strains.value(o.value(QLatin1String("id")).toString());
        // The first tag that names a kind wins: with the tags 唐诗三百首, 五言律诗, 思乡 the first gives
        // nothing, the second sets 律诗 and the third is not looked at.
        for (const QString &tag : strings(o.value(QLatin1String("tags"))))
            if (s.kind.isEmpty())
                s.kind = kindOf(tag);
        samples << s;
    }
    // 唐诗三百首（蒙学本）: sections by form, no tonal patterns.
    const QJsonArray sections = readJson(dist + QStringLiteral("/mengxue/tangshisanbaishou.json"))
                                    .object()
                                    .value(QLatin1String("content"))
                                    .toArray();
    for (const QJsonValue &section : sections) {
        const QString kind = kindOf(section.toObject().value(QLatin1String("type")).toString());
        for (const QJsonValue &v : section.toObject().value(QLatin1String("content")).toArray()) {
            Sample s = sampleOf(v.toObject(), QStringLiteral("唐诗三百首（蒙学本）"), "chapter");
            s.kind = kind;
            samples << s;
        }
    }
    return samples;
}

// Takes the list by value, so sorting leaves the caller's order alone. With an even count the
// upper of the two middle values is taken: of 1, 2, 3, 10 it is index 4 / 2 = 2, which is 3. An
// empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Prints one table row. Both timings are taken in the same pass of the loop, so that a change in
// the machine's load falls on both medians alike.
void timePoem(const QString &name, const QString &text, const QString &strains, int runs)
{
    const ToneTable &table = ToneTable::standard();
    const RhymeBook &book = RhymeBook::standard();
    QList<double> whole;
    QList<double> marksOnly;
    QElapsedTimer t;
    bool regular = false;
    for (int i = 0; i < runs; ++i) {
        t.start();
        const PoemProsody p = PoemProsody::of(text, strains, PoemProsody::Genre::Shi, table, book);
        // Read before check() is called and before p is destroyed, so neither is part of the
        // figure.
        whole << t.nsecsElapsed() / 1e6;
        regular = p.check().regular();
        t.start();
        const QList<QList<CharMark>> m =
            ToneMarks::of(PoemText::hanClauses(text), strains, table, PoemProsody::scriptOf(text));
        marksOnly << t.nsecsElapsed() / 1e6;
    }
    out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 |")
               .arg(name)
               .arg(median(whole), 0, 'f', 4)
               .arg(*std::max_element(whole.cbegin(), whole.cend()), 0, 'f', 4)
               .arg(median(marksOnly), 0, 'f', 4)
               .arg(regular ? QStringLiteral("合律") : QStringLiteral("不合"))
        << Qt::endl;
}

// The marks of a 词 as the page makes them, then its check against its tune.
TuneCheck tuneChecked(const QString &tune, const QString &text, QList<CharMark> *kept = nullptr)
{
    QList<CharMark> marks = PoemProsody::of(text, {}, PoemProsody::Genre::CiQu,
                                            ToneTable::standard(), RhymeBook::standard())
                                .marks();
    TuneCheck check =
        TuneCheck::of(tune, text, marks, TuneTable::standard(), CilinRhymes::standard());
    if (kept)
        *kept = marks;
    return check;
}

// The 词 a reader looks up first, each timed: the tune looked up and the 词 checked, on the
// marks the page made (their own time apart), as the page asks for them.
void timeTunes(const QString &dist, int runs)
{
    struct Wanted
    {
        const char *tune;
        const char *author;
        const char *opening;
    };
    const Wanted wanted[] = {
        {"卜算子", "苏轼", "缺月挂疏桐"},       {"浣溪沙", "晏殊", "一曲新词酒一杯"},
        {"如梦令", "李清照", "昨夜雨疏风骤"},   {"西江月", "辛弃疾", "明月别枝惊鹊"},
        {"清平乐", "辛弃疾", "茅檐低小"},       {"临江仙", "苏轼", "夜饮东坡醒复醉"},
        {"鹧鸪天", "晏几道", "彩袖殷勤捧玉锺"}, {"水调歌头", "苏轼", "明月几时有"},
        {"满江红", "岳飞", "怒发冲冠"},         {"念奴娇", "苏轼", "大江东去"},
        {"声声慢", "李清照", "寻寻觅觅"},       {"菩萨蛮", "温庭筠", "小山重叠金明灭"},
    };
    QList<QPair<const Wanted *, QString>> found;
    const QStringList files = QDir(dist + QStringLiteral("/songci"))
                                  .entryList({QStringLiteral("ci.song.*.json")}, QDir::Files);
    for (const QString &f : files)
        for (const QJsonValue &v : readJson(dist + QStringLiteral("/songci/") + f).array()) {
            const QJsonObject o = v.toObject();
            const QString text =
                TextCleaner::content(strings(o.value(QLatin1String("paragraphs"))));
            for (const Wanted &w : wanted)
                if (o.value(QLatin1String("author")).toString() == QString::fromUtf8(w.author)
                    && o.value(QLatin1String("rhythmic")).toString() == QString::fromUtf8(w.tune)
                    && text.startsWith(QString::fromUtf8(w.opening)))
                    found << qMakePair(&w, text);
        }
    // 温庭筠's 菩萨蛮 is of 花间集.
    for (const QJsonValue &v :
         readJson(dist + QStringLiteral("/wudaishici/huajianji/huajianji-1-juan.json")).array()) {
        const QJsonObject o = v.toObject();
        const QString text = TextCleaner::content(strings(o.value(QLatin1String("paragraphs"))));
        if (text.startsWith(QString::fromUtf8(wanted[11].opening)))
            found << qMakePair(&wanted[11], text);
    }
    QElapsedTimer load;
    load.start();
    TuneTable::standard();
    CilinRhymes::standard();
    out << Qt::endl
        << "tunes: " << TuneTable::standard().tunes().size() << " tunes, "
        << TuneTable::standard().formCount() << " forms, loaded in " << load.elapsed() << " ms"
        << Qt::endl
        << Qt::endl
        << "| 词, " << runs << " runs | tune looked up and checked, median ms | slowest ms | "
        << "marks before it, median ms | line |" << Qt::endl
        << "|---|---:|---:|---:|---|" << Qt::endl;
    for (const auto &[w, text] : found) {
        QList<double> checks;
        QList<double> marking;
        QElapsedTimer t;
        QString line;
        for (int i = 0; i < runs; ++i) {
            t.start();
            QList<CharMark> marks = PoemProsody::of(text, {}, PoemProsody::Genre::CiQu,
                                                    ToneTable::standard(), RhymeBook::standard())
                                        .marks();
            marking << t.nsecsElapsed() / 1e6;
            t.start();
            const TuneCheck check = TuneCheck::of(QString::fromUtf8(w->tune), text, marks,
                                                  TuneTable::standard(), CilinRhymes::standard());
            checks << t.nsecsElapsed() / 1e6;
            line = check.text();
        }
        out << QStringLiteral("| %1 %2（%3） | %4 | %5 | %6 | %7 |")
                   .arg(QString::fromUtf8(w->tune), QString::fromUtf8(w->opening),
                        QString::fromUtf8(w->author))
                   .arg(median(checks), 0, 'f', 4)
                   .arg(*std::max_element(checks.cbegin(), checks.cend()), 0, 'f', 4)
                   .arg(median(marking), 0, 'f', 4)
                   .arg(line)
            << Qt::endl;
    }
}

// How many characters of 全唐诗 and 全宋诗 the readings reach, and the commonest they miss.
void coverage(const QString &dist)
{
    const ToneTable &table = ToneTable::standard();
    const QStringList files = QDir(dist + QStringLiteral("/quantangshi"))
                                  .entryList({QStringLiteral("poet.*.json")}, QDir::Files);
    qint64 all = 0;
    qint64 own = 0;
    qint64 none = 0;
    QHash<char32_t, int> missing;
    const QHash<QString, QString> strains = strainsOf(dist, QStringLiteral("poet.*.json"));
    int withStrains = 0;
    int notLinedUp = 0;
    int poems = 0;
    int shaped = 0;
    int regular = 0;
    QElapsedTimer checking;
    qint64 checked = 0;
    for (const QString &f : files)
        for (const QJsonValue &v : readJson(dist + QStringLiteral("/quantangshi/") + f).array()) {
            const QJsonObject o = v.toObject();
            const QString text =
                TextCleaner::content(strings(o.value(QLatin1String("paragraphs"))));
            const QString pattern = strains.value(o.value(QLatin1String("id")).toString());
            if (!pattern.isEmpty()) {
                ++withStrains;
                notLinedUp +=
                    !ToneMarks::linesUp(PoemText::hanClauses(text), Strains::clauses(pattern));
            }
            const ToneTable::Script script = PoemProsody::scriptOf(text);
            checking.start();
            const FormCheck check = PoemProsody::of(text, pattern, PoemProsody::Genre::Shi, table,
                                                    RhymeBook::standard())
                                        .check();
            checked += checking.nsecsElapsed();
            ++poems;
            shaped += check.applies;
            regular += check.regular();
            for (const uint c : text.toUcs4()) {
                if (!PoemText::isHan(c))
                    continue;
                ++all;
                if (table.has(c))
                    ++own;
                else if (table.readings(c, script).isEmpty()) {
                    ++none;
                    ++missing[c];
                }
            }
        }
    const QStringList names = commonest(missing, 12);
    out << Qt::endl
        << "全唐诗 and 全宋诗: " << all << " Han characters, " << own
        << " with readings of their own, " << none << " ("
        << QString::number(100.0 * none / qMax<qint64>(all, 1), 'f', 2) << " %, " << missing.size()
        << " distinct) with none, also through OpenCC's forms and the linked forms; the commonest: "
        << names.join(QLatin1Char(' ')) << Qt::endl
        << "全唐诗 and 全宋诗: " << withStrains << " poems with a tonal pattern of their own, "
        << notLinedUp << " of them not lined up with their clauses" << Qt::endl
        << "全唐诗 and 全宋诗 as a page shows them: " << poems << " poems, " << shaped
        << " of regulated shape, " << regular << " 合律; marks and check of all in "
        << QString::number(checked / 1e9, 'f', 2) << " s ("
        << QString::number(checked / 1e6 / qMax(poems, 1), 'f', 4) << " ms a poem)" << Qt::endl;
}

// ---- Where the tones come from ---------------------------------------------------------

// One corpus's texts, each with its own tonal pattern (empty for 宋词, which has none).
struct Text
{
    QString text;
    QString strains;
};

QList<Text> textsOf(const QString &folder, const QString &pattern,
                    const QHash<QString, QString> &strains)
{
    QList<Text> texts;
    for (const QString &f : QDir(folder).entryList({pattern}, QDir::Files))
        for (const QJsonValue &v : readJson(folder + QLatin1Char('/') + f).array()) {
            const QJsonObject o = v.toObject();
            texts << Text{TextCleaner::content(strings(o.value(QLatin1String("paragraphs")))),
                          strains.value(o.value(QLatin1String("id")).toString())};
        }
    return texts;
}

struct Share
{
    qint64 marks = 0;
    qint64 both = 0;
    void add(const QList<CharMark> &row)
    {
        marks += row.size();
        for (const CharMark &m : row)
            both += m.tone == Tone::Both;
    }
    QString text() const
    {
        return QString::number(100.0 * both / qMax<qint64>(marks, 1), 'f', 2)
            + QStringLiteral(" % (") + QString::number(both) + QLatin1Char(')');
    }
};

// The share of ◐ as each rule comes in: the package's pattern over the readings (as the
// marks were made before), the readings first, then the readings kept to named words, the
// linked forms, and the check's chosen slot (marks whose source is Slot).
QList<Share> bothShares(const QList<Text> &texts, PoemProsody::Genre genre)
{
    const QString readingsTsv = [] {
        QFile file(QStringLiteral(":/lumo/prosody/readings.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    static const ToneTable unlinked(readingsTsv, &CharacterForms::standard());
    static const WordReadings noWords{QString()};
    const ToneTable &table = ToneTable::standard();
    QList<Share> shares(5);
    for (const Text &t : texts) {
        const ToneTable::Script script = PoemProsody::scriptOf(t.text);
        const QList<Clause> clauses = PoemText::hanClauses(t.text);
        const QList<QList<Tone>> pattern = Strains::clauses(t.strains);
        const bool linedUp = !pattern.isEmpty() && ToneMarks::linesUp(clauses, pattern);
        QList<QList<CharMark>> before = ToneMarks::of(clauses, {}, unlinked, script, noWords);
        for (int i = 0; i < before.size(); ++i) {
            if (linedUp)
                for (int j = 0; j < before.at(i).size(); ++j)
                    before[i][j].tone = pattern.at(i).at(j);
            shares[0].add(before.at(i));
        }
        for (const QList<CharMark> &row :
             ToneMarks::of(clauses, t.strains, unlinked, script, noWords))
            shares[1].add(row);
        for (const QList<CharMark> &row :
             ToneMarks::of(clauses, t.strains, unlinked, script, WordReadings::standard()))
            shares[2].add(row);
        for (const QList<CharMark> &row :
             ToneMarks::of(clauses, t.strains, table, script, WordReadings::standard()))
            shares[3].add(row);
        shares[4].add(
            PoemProsody::of(t.text, t.strains, genre, table, RhymeBook::standard()).marks());
    }
    return shares;
}

void toneSources(const QString &dist)
{
    const QList<Text> ci =
        textsOf(dist + QStringLiteral("/songci"), QStringLiteral("ci.song.*.json"), {});
    const QList<Text> songShi =
        textsOf(dist + QStringLiteral("/quantangshi"), QStringLiteral("poet.song.*.json"),
                strainsOf(dist, QStringLiteral("poet.song.*.json")));
    const QList<Share> ciShares = bothShares(ci, PoemProsody::Genre::CiQu);
    const QList<Share> shiShares = bothShares(songShi, PoemProsody::Genre::Shi);
    const QStringList stages{
        QStringLiteral("the package's pattern over the readings"),
        QStringLiteral("the readings first"), QStringLiteral("and the word readings"),
        QStringLiteral("and the linked forms"), QStringLiteral("and the check's slot")};
    out << Qt::endl
        << "| the tones from | ◐ in 宋词 (" << ci.size() << " 词, " << ciShares.first().marks
        << " marks) | ◐ in 全宋诗 (" << songShi.size() << " poems, " << shiShares.first().marks
        << " marks) |" << Qt::endl
        << "|---|---:|---:|" << Qt::endl;
    for (int i = 0; i < stages.size(); ++i)
        out << "| " << stages.at(i) << " | " << ciShares.at(i).text() << " | "
            << shiShares.at(i).text() << " |" << Qt::endl;

    // The Han characters of 全唐诗 and 全宋诗 without a reading: with the readings and
    // OpenCC's forms alone, and with the linked forms too.
    const QString readingsTsv = [] {
        QFile file(QStringLiteral(":/lumo/prosody/readings.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    const ToneTable unlinked(readingsTsv, &CharacterForms::standard());
    const ToneTable &table = ToneTable::standard();
    const QList<Text> tang =
        textsOf(dist + QStringLiteral("/quantangshi"), QStringLiteral("poet.tang.*.json"), {});
    qint64 han = 0;
    qint64 withoutBefore = 0;
    qint64 without = 0;
    QHash<char32_t, int> missingBefore;
    QHash<char32_t, int> missing;
    for (const QList<Text> *corpus : {&tang, &songShi})
        for (const Text &t : *corpus) {
            const ToneTable::Script script = PoemProsody::scriptOf(t.text);
            for (const uint c : t.text.toUcs4()) {
                if (!PoemText::isHan(c))
                    continue;
                ++han;
                if (!unlinked.readings(c, script).isEmpty())
                    continue;
                ++withoutBefore;
                ++missingBefore[c];
                if (table.readings(c, script).isEmpty()) {
                    ++without;
                    ++missing[c];
                }
            }
        }
    const QStringList names = commonest(missing, 20);
    const auto share = [han](qint64 n) {
        return QString::number(100.0 * n / qMax<qint64>(han, 1), 'f', 2) + QStringLiteral(" %");
    };
    out << Qt::endl
        << "全唐诗 and 全宋诗, " << han << " Han characters without a reading: " << withoutBefore
        << " (" << share(withoutBefore) << ", " << missingBefore.size()
        << " distinct) by the readings and OpenCC's forms, " << without << " (" << share(without)
        << ", " << missing.size() << " distinct) with the linked forms too; the commonest 20 left: "
        << names.join(QLatin1Char(' ')) << Qt::endl;

    // OpenCC's s2t of the simplified 宋词: where its phrases pick a traditional form other
    // than the character's first (干 to 乾 in 乾坤), that form's readings would stand for
    // the union of all of them.
    const ChineseConverter s2t(ChineseConverter::ToTraditional);
    const CharacterForms &forms = CharacterForms::standard();
    qint64 picked = 0;
    qint64 changed = 0;
    qint64 bothBefore = 0;
    qint64 bothAfter = 0;
    qint64 marks = 0;
    int notLinedUp = 0;
    QHash<QString, int> changes;
    QHash<QString, QHash<QString, int>> contexts;
    for (const Text &t : ci) {
        const QList<uint> from = t.text.toUcs4();
        const QList<uint> to = s2t.convert(t.text).toUcs4();
        if (from.size() != to.size()) {
            ++notLinedUp;
            continue;
        }
        const ToneTable::Script script = PoemProsody::scriptOf(t.text);
        for (int i = 0; i < from.size(); ++i) {
            const char32_t c = from.at(i);
            if (!PoemText::isHan(c))
                continue;
            ++marks;
            const Tone union_ = table.tone(c, script);
            Tone tone = union_;
            const QList<char32_t> traditional = script == ToneTable::Script::Simplified
                ? forms.traditionalOf(c)
                : QList<char32_t>();
            const char32_t t2 = to.at(i);
            if (traditional.size() > 1 && t2 != traditional.first() && traditional.contains(t2)
                && table.has(t2)) {
                ++picked;
                tone = ToneTable::toneOf(table.readings(t2));
                if (tone != union_) {
                    ++changed;
                    const QString pair =
                        QString::fromUcs4(&c, 1) + QStringLiteral("→") + QString::fromUcs4(&t2, 1);
                    ++changes[pair];
                    // The characters around it, for the commonest phrase of each change.
                    const int from0 = std::max(0, i - 1);
                    ++contexts[pair][QString::fromUcs4(
                        reinterpret_cast<const char32_t *>(from.constData()) + from0,
                        std::min<qsizetype>(from.size(), i + 2) - from0)];
                }
            }
            bothBefore += union_ == Tone::Both;
            bothAfter += tone == Tone::Both;
        }
    }
    QList<QPair<int, QString>> commonest;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        commonest << qMakePair(it.value(), it.key());
    std::sort(commonest.begin(), commonest.end(), std::greater<>());
    QStringList pairs;
    for (int i = 0; i < commonest.size() && i < 15; ++i) {
        const QHash<QString, int> &around = contexts.value(commonest.at(i).second);
        const auto most = std::max_element(around.cbegin(), around.cend());
        pairs << commonest.at(i).second + QLatin1Char(' ') + QString::number(commonest.at(i).first)
                + QStringLiteral(" (") + QString(most.key()).remove(QLatin1Char('\n'))
                + QLatin1Char(')');
    }
    out << Qt::endl
        << "s2t of 宋词 (" << ci.size() - notLinedUp << " 词 whose characters line up, " << marks
        << " Han characters): its phrases pick a form other than the first for " << picked
        << ", and change the tone of " << changed << " (◐ "
        << QString::number(100.0 * bothBefore / qMax<qint64>(marks, 1), 'f', 2) << " % to "
        << QString::number(100.0 * bothAfter / qMax<qint64>(marks, 1), 'f', 2)
        << " %); the commonest: " << pairs.join(QStringLiteral(", ")) << Qt::endl;
}

} // namespace

// The pinyin: how long one poem's readings take (the check given, as the page has it, and
// with the check), and over 全唐诗 and 全宋诗 how many characters took their reading from
// the form, from a word, from frequency, and how many have none.
void pinyin(const QString &dist, int runs)
{
    QElapsedTimer load;
    load.start();
    const PinyinTable &table = PinyinTable::standard();
    out << "pinyin: readings loaded in " << load.elapsed() << " ms (" << table.characterCount()
        << " characters)" << Qt::endl
        << Qt::endl
        << "| one poem, " << runs << " runs | readings median ms | slowest ms | "
        << "with the check median ms |" << Qt::endl
        << "|---|---:|---:|---:|" << Qt::endl;
    const QList<Sample> samples = anthologies(dist);
    for (const QString &title : {QStringLiteral("春望"), QStringLiteral("登高")}) {
        Sample s;
        for (const Sample &x : samples)
            if (x.title == title && !x.strains.isEmpty())
                s = x;
        const FormCheck check = PoemProsody::of(s.text, s.strains, PoemProsody::Genre::Shi,
                                                ToneTable::standard(), RhymeBook::standard())
                                    .check();
        QList<double> alone;
        QList<double> withCheck;
        QElapsedTimer t;
        for (int i = 0; i < runs; ++i) {
            t.start();
            const QList<PinyinChoice> c = PoemPinyin::of(s.text, check);
            alone << t.nsecsElapsed() / 1e6;
            t.start();
            const FormCheck again = PoemProsody::of(s.text, s.strains, PoemProsody::Genre::Shi,
                                                    ToneTable::standard(), RhymeBook::standard())
                                        .check();
            const QList<PinyinChoice> d = PoemPinyin::of(s.text, again);
            withCheck << t.nsecsElapsed() / 1e6;
        }
        out << QStringLiteral("| %1（%2） | %3 | %4 | %5 |")
                   .arg(title, s.author)
                   .arg(median(alone), 0, 'f', 4)
                   .arg(*std::max_element(alone.cbegin(), alone.cend()), 0, 'f', 4)
                   .arg(median(withCheck), 0, 'f', 4)
            << Qt::endl;
    }
    out << Qt::endl
        << "| corpus | poems | Han characters | form | of them 律读 | word | frequency | none |"
        << Qt::endl
        << "|---|---:|---:|---:|---:|---:|---:|---:|" << Qt::endl;
    for (const auto &[name, pattern] :
         {std::pair{QStringLiteral("全唐诗"), QStringLiteral("poet.tang.*.json")},
          std::pair{QStringLiteral("全宋诗"), QStringLiteral("poet.song.*.json")}}) {
        const QList<Text> texts =
            textsOf(dist + QStringLiteral("/quantangshi"), pattern, strainsOf(dist, pattern));
        qint64 counts[4] = {0, 0, 0, 0};
        qint64 all = 0;
        qint64 formReadings = 0;
        for (const Text &text : texts) {
            const FormCheck check =
                PoemProsody::of(text.text, text.strains, PoemProsody::Genre::Shi,
                                ToneTable::standard(), RhymeBook::standard())
                    .check();
            for (const PinyinChoice &c : PoemPinyin::of(text.text, check)) {
                ++counts[int(c.reason)];
                ++all;
                formReadings += c.formReading();
            }
        }
        const auto cell = [&](qint64 n) {
            return QStringLiteral("%1 (%2 %)")
                .arg(n)
                .arg(100.0 * n / qMax<qint64>(all, 1), 0, 'f', 2);
        };
        out << "| " << name << " | " << texts.size() << " | " << all << " | "
            << cell(counts[int(PinyinChoice::Reason::Form)]) << " | " << cell(formReadings) << " | "
            << cell(counts[int(PinyinChoice::Reason::Word)]) << " | "
            << cell(counts[int(PinyinChoice::Reason::Frequency)]) << " | "
            << cell(counts[int(PinyinChoice::Reason::None)]) << " |" << Qt::endl;
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 2000;
    int failing = -1;
    const bool onlyPinyin = args.removeAll(QStringLiteral("--pinyin")) > 0;
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs"))
            runs = args.takeAt(i + 1).toInt(), args.removeAt(i--);
        else if (args.at(i) == QLatin1String("--failing"))
            failing = args.takeAt(i + 1).toInt(), args.removeAt(i--);
    }
    // ○ level, ● oblique, ◐ both, ？ unknown, as the page marks them.
    const auto symbols = [](const QList<CharMark> &marks) {
        QString line;
        for (const CharMark &m : marks)
            line += m.tone == Tone::Level ? QStringLiteral("○")
                : m.tone == Tone::Oblique ? QStringLiteral("●")
                : m.tone == Tone::Both    ? QStringLiteral("◐")
                                          : QStringLiteral("？");
        return line;
    };
    if (args.value(0) == QLatin1String("--marks")) {
        // The marks of each text as a 词 gets them: ○ level, ● oblique, ◐ both, ？ unknown.
        for (const QString &text : args.mid(1)) {
            const PoemProsody p = PoemProsody::of(
                QString(text).replace(QLatin1Char('/'), QLatin1Char('\n')), {},
                PoemProsody::Genre::CiQu, ToneTable::standard(), RhymeBook::standard());
            out << symbols(p.marks()) << Qt::endl;
        }
        return 0;
    }
    if (args.value(0) == QLatin1String("--check")) {
        // The verdict on each text given, as the page would show it, with its tip.
        for (const QString &text : args.mid(1)) {
            const PoemProsody p = PoemProsody::of(
                QString(text).replace(QLatin1Char('/'), QLatin1Char('\n')), {},
                PoemProsody::Genre::Shi, ToneTable::standard(), RhymeBook::standard());
            out << p.check().text() << Qt::endl << "  " << symbols(p.marks()) << Qt::endl;
            if (!p.check().tip().isEmpty())
                out << "  " << p.check().tip() << Qt::endl;
        }
        return 0;
    }
    if (args.value(0) == QLatin1String("--tune") && args.size() >= 3) {
        // The line and the tip of each text against the tune named, and its marks with ▲ at
        // the departures and ◎ at the rhymes.
        for (const QString &text : args.mid(2)) {
            QList<CharMark> marks;
            const TuneCheck check = tuneChecked(
                args.at(1), QString(text).replace(QLatin1Char('/'), QLatin1Char('\n')), &marks);
            QString line;
            for (const CharMark &m : marks)
                line += m.departure ? QStringLiteral("▲")
                    : m.rhyme       ? QStringLiteral("◎")
                                    : symbols({m});
            out << check.text() << Qt::endl << "  " << line << Qt::endl;
            if (!check.tip().isEmpty())
                out << "  " << check.tip() << Qt::endl;
        }
        return 0;
    }
    if (args.size() != 1) {
        out << "usage: lumo-prosody-bench PACKAGE_FOLDER [--pinyin] [--runs N] [--failing N]"
            << Qt::endl;
        return 2;
    }
    const QString dist = args.first() + QStringLiteral("/dist");
    if (onlyPinyin) {
        pinyin(dist, runs);
        return 0;
    }

    QElapsedTimer load;
    load.start();
    ToneTable::standard().readings(U'東');
    RhymeBook::standard();
    out << "prosody: readings and rhyme groups loaded in " << load.elapsed() << " ms ("
        << ToneTable::standard().characterCount() << " characters, "
        << ToneTable::standard().twoReadingCount() << " with two readings)" << Qt::endl;

    const QList<Sample> samples = anthologies(dist);
    const auto find = [&](const QString &title) {
        for (const Sample &s : samples)
            if (s.title == title && !s.strains.isEmpty())
                return s;
        return Sample();
    };
    out << Qt::endl
        << "| one poem, " << runs << " runs | marks and check median ms | slowest ms | "
        << "marks alone median ms | result |" << Qt::endl
        << "|---|---:|---:|---:|---|" << Qt::endl;
    for (const QString &title : {QStringLiteral("春望"), QStringLiteral("登高")}) {
        const Sample s = find(title);
        timePoem(title + QStringLiteral("（") + s.author + QStringLiteral("）"), s.text, s.strains,
                 runs);
    }

    timeTunes(dist, runs);

    // The poems a reader looks at first.
    out << Qt::endl;
    for (const QString &title :
         {QStringLiteral("登鸛雀樓"), QStringLiteral("春望"), QStringLiteral("靜夜思")}) {
        const Sample s = find(title);
        const PoemProsody p = PoemProsody::of(s.text, s.strains, PoemProsody::Genre::Shi,
                                              ToneTable::standard(), RhymeBook::standard());
        out << s.author << "《" << title << "》: " << p.check().form << " " << p.check().pattern
            << " " << p.check().group << ": " << p.check().text() << Qt::endl;
    }

    struct Tally
    {
        int shaped = 0;
        int regular = 0;
        int all = 0;
        int regularByReadings = 0; // without the poem's own tonal pattern
        int licensedByReadings = 0;
        int ancientByReadings = 0;
    };
    QMap<QString, Tally> tallies;
    QList<QPair<Sample, QString>> failed;
    for (const Sample &s : samples) {
        if (s.kind.isEmpty())
            continue;
        const PoemProsody p = PoemProsody::of(s.text, s.strains, PoemProsody::Genre::Shi,
                                              ToneTable::standard(), RhymeBook::standard());
        Tally &t = tallies[s.source + QLatin1Char('\t') + s.kind];
        ++t.all;
        if (!p.check().applies)
            continue;
        ++t.shaped;
        if (p.check().regular())
            ++t.regular;
        const FormCheck byReadings = PoemProsody::of(s.text, {}, PoemProsody::Genre::Shi,
                                                     ToneTable::standard(), RhymeBook::standard())
                                         .check();
        t.ancientByReadings += byReadings.verdict == FormCheck::Verdict::Ancient;
        if (byReadings.regular()) {
            ++t.regularByReadings;
            t.licensedByReadings += !byReadings.allowances.isEmpty();
        } else if (s.kind == QStringLiteral("律诗")) {
            failed << qMakePair(s,
                                byReadings.text()
                                    + (byReadings.tip().isEmpty()
                                           ? QString()
                                           : QStringLiteral("：") + byReadings.findings()));
        }
    }
    out << Qt::endl
        << "| anthology | tagged | poems | of regulated shape | 合律 | share | 合律 by the "
        << "readings alone | share | of them with a licence | 古体 by the readings alone | "
        << "share |" << Qt::endl
        << "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|" << Qt::endl;
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
        const QStringList key = it.key().split(QLatin1Char('\t'));
        const Tally &t = it.value();
        const auto share = [&](int n) { return t.shaped ? 100.0 * n / t.shaped : 0; };
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 % | %7 | %8 % | %9 | %10 | %11 % |")
                   .arg(key.at(0), key.at(1))
                   .arg(t.all)
                   .arg(t.shaped)
                   .arg(t.regular)
                   .arg(share(t.regular), 0, 'f', 1)
                   .arg(t.regularByReadings)
                   .arg(share(t.regularByReadings), 0, 'f', 1)
                   .arg(t.licensedByReadings)
                   .arg(t.ancientByReadings)
                   .arg(share(t.ancientByReadings), 0, 'f', 1)
            << Qt::endl;
    }
    coverage(dist);
    out << Qt::endl
        << "律诗 that fail by the readings alone (" << failed.size() << ")"
        << (failing >= 0 ? QStringLiteral(", the first %1").arg(failing) : QString()) << ":"
        << Qt::endl;
    for (int i = 0; i < failed.size() && (failing < 0 || i < failing); ++i)
        out << "  " << failed.at(i).first.source << " " << failed.at(i).first.author << "《"
            << failed.at(i).first.title << "》"
            << (failed.at(i).first.strains.isEmpty() ? "" : " [平仄]") << ": "
            << failed.at(i).second << Qt::endl;
    toneSources(dist);
    return 0;
}
