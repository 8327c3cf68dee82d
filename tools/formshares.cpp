// Writes prosody/data/form-shares.tsv and rhyme-shares.tsv (scripts/form-shares runs it):
// how the regulated verse of 唐 and 宋 fills each slot of its form, and the commonest
// rhymes of each group, counted off the chinese-poetry package by ShareCounter: the 诗 of
// 全唐诗 and 全宋诗 (quantangshi/poet.tang.*.json, poet.song.*.json) and the 词 of 宋
// (songci/ci.song.*.json) with their tunes.
//
//   lumo-form-shares PACKAGE FORM_TABLE RHYME_TABLE

#include "import/TextCleaner.h"
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "prosody/ShareCounter.h"
#include "prosody/ToneTable.h"
#include "tunes/CilinRhymes.h"
#include "tunes/TuneCheck.h"
#include "tunes/TuneTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <functional>

namespace {

// Each message ends in Qt::endl, which flushes, so it is out before main returns its exit code.
QTextStream err(stderr);

// The characters a group lists.
constexpr int perGroup = 30;

// Each record of the files of `folder` that match `pattern`; the number of files, -1 when a
// file cannot be read.
int eachRecord(const QString &folder, const QString &pattern,
               const std::function<void(const QJsonObject &)> &take)
{
    // A folder that is missing or has no match gives an empty list, so the result is 0 and main
    // has to test for that as well as for -1. Sorting by name makes the reading order the same on
    // each run.
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly)) {
            err << "lumo-form-shares: " << f.fileName() << ": " << f.errorString() << Qt::endl;
            return -1;
        }
        // One file is parsed and handed over before the next is opened, so the package is never in
        // memory as a whole. array() returns by value, so the records outlive the temporary
        // document.
        for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array())
            take(v.toObject());
    }
    return int(files.size());
}

// 诗 and 词 share this one cleaning. For a 词, the marks and the tune check must both be made from
// this same string, because they are matched by offsets into it.
QString textOf(const QJsonObject &record)
{
    return TextCleaner::content(TextCleaner::strings(record.value(QLatin1String("paragraphs"))));
}

// Replaces whatever the path held. A failure to open is reported here, and the caller only turns
// the false into the exit code.
bool write(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        err << "lumo-form-shares: " << path << ": " << f.errorString() << Qt::endl;
        return false;
    }
    f.write(text.toUtf8());
    return true;
}

} // namespace

// Counts everything first, then builds both tables in memory and writes them last, so a run that
// stops for lack of input leaves the earlier tables as they were. Exit codes: 2 for wrong usage, 1
// for missing input or a file that cannot be opened, 0 when both tables are written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        err << "usage: lumo-form-shares PACKAGE FORM_TABLE RHYME_TABLE" << Qt::endl;
        return 2;
    }
    const QString dist = args.at(0) + QStringLiteral("/dist");
    ShareCounter counter;
    // Used for both 唐 and 宋, so their poems fall into the same counts; only the numbers of files
    // are kept apart.
    const auto addShi = [&counter](const QJsonObject &r) { counter.addShi(textOf(r)); };
    const int tang = eachRecord(dist + QStringLiteral("/quantangshi"),
                                QStringLiteral("poet.tang.*.json"), addShi);
    const int song = eachRecord(dist + QStringLiteral("/quantangshi"),
                                QStringLiteral("poet.song.*.json"), addShi);
    // Poems that pass the tune check, whereas ciFiles is the number of files; the heading prints
    // both.
    int ci = 0;
    const int ciFiles = eachRecord(
        dist + QStringLiteral("/songci"), QStringLiteral("ci.song.*.json"),
        [&](const QJsonObject &r) {
            const QString text = textOf(r);
            // Not const: the tune check reads the tones and readings from these marks and writes
            // its own results back into them.
            QList<CharMark> marks = PoemProsody::of(text, {}, PoemProsody::Genre::CiQu,
                                                    ToneTable::standard(), RhymeBook::standard())
                                        .marks();
            const TuneCheck check =
                TuneCheck::of(r.value(QLatin1String("rhythmic")).toString(), text, marks,
                              TuneTable::standard(), CilinRhymes::standard());
            // Slots exist only when a form of the named tune has the same run lengths as the text.
            // An unknown tune, 失调名 or a text that no form fits stops here and is not counted.
            if (check.characters.isEmpty())
                return;
            ++ci;
            // A rhyme whose readings lead to two 部, say 第三部 and 第五部, adds to neither, since
            // nothing here tells which one the poet rhymed in. One without any known 部 is skipped
            // too.
            for (const TuneCheck::Slot &s : check.characters)
                if (s.rhyme && s.parts.size() == 1)
                    counter.addRhyme(QStringLiteral("词林正韵"), s.parts.first(), s.character);
        });
    // Covers both 0 (no file matched) and -1 (a file could not be read). It has to come before the
    // writing, or tables counted from part of the package would replace whole ones.
    if (tang <= 0 || song <= 0 || ciFiles <= 0) {
        err << "lumo-form-shares: no 全唐诗, 全宋诗 or 宋词 files under " << dist << Qt::endl;
        return 1;
    }

    // Shared by both tables. The arguments fill %1 to %5 in order: 诗 counted, 唐 files, 宋 files, 词
    // that fit, 词 files.
    const QString sources =
        QStringLiteral(
            "# Sources: chinese-poetry 2.0.1 (MIT): the 诗 of 全唐诗 and 全宋诗 (%1 poems of "
            "%2 and %3 files),\n# the 词 of 宋词 (%4 of %5 files that a form of their "
            "tune fits); Lumo's committed readings, rhyme\n# groups and tune table "
            "(prosody/data, tunes/data). Data derived from them, written by\n"
            "# scripts/form-shares (lumo-form-shares), not by hand.\n")
            .arg(counter.shiCount())
            .arg(tang)
            .arg(song)
            .arg(ci)
            .arg(ciFiles);
    const QString forms =
        QStringLiteral("# How the regulated verse of 唐 and 宋 fills each slot of its form.\n")
        + sources
        + QStringLiteral("# Counted: the %1 poems that the check of regulated verse (平水韵, no "
                         "tonal pattern of their\n# own) calls 合律 or 合律（…）, by form, pattern "
                         "and rhyme tone; at each slot, those with a level\n# and an oblique "
                         "character there (a character of two tones counts for neither).\n"
                         "# Columns: form, pattern, rhyme tone, poems, clause, character, level, "
                         "oblique.\n")
              .arg(counter.regularCount());
    // The limit printed here is the constant that rhymeRows gets below, so the heading and the
    // rows agree when it changes.
    const QString rhymes = QStringLiteral("# The commonest rhymes of each group.\n") + sources
        + QStringLiteral("# Counted: a 诗's rhymes by 平水韵 and again by 中华新韵 (the modern "
                         "readings), in the group of\n# its regulated verse, or for free verse "
                         "where the rhyme's readings give one group; a 词's rhymes\n# where the "
                         "tune check gives them one 部 of 词林正韵. At most %1 characters a "
                         "group.\n# Columns: book, group, character, count.\n")
              .arg(perGroup);
    // The rhyme table is not attempted when the form table fails; either failure gives exit code
    // 1.
    return write(args.at(1), forms + counter.formRows())
            && write(args.at(2), rhymes + counter.rhymeRows(perGroup))
        ? 0
        : 1;
}
