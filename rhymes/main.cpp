// lumo-rhymes: writes the rhyme additions from the evidence, as scripts/rhymes runs it:
// the rhymes of the regulated verse of 全唐诗 (the package's quantangshi/poet.tang.*.json),
// counted against the committed readings and 平水韵 groups.
//
//   lumo-rhymes PACKAGE TABLE LEFT_OUT

#include "import/TextCleaner.h"
#include "prosody/RhymeBook.h"
#include "prosody/ToneTable.h"
#include "rhymes/RhymeEvidence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

QTextStream err(stderr);

// Passed to pairs() and printed in the table's heading, so the stated rule and the applied one
// stay the same.
constexpr int minPoems = 20;
// Lower than minPoems, so that pairs seen in 5 to 19 poems still reach the left-out file with
// their reason.
constexpr int listed = 5;

// The comment lines on sources and counting that both output files carry under their own first
// line.
QString header(int poems, int files)
{
    return QStringLiteral(
               "# Sources: the regulated verse (4 or 8 clauses of 5 or 7 characters) of 全唐诗 in "
               "chinese-poetry 2.0.1 (MIT), %1 poems of %2 files, and Lumo's committed readings "
               "(prosody/data/readings.tsv) and 平水韵 groups (prosody/data/pingshui.tsv);\n"
               "# this is data derived from them, written by scripts/rhymes (lumo-rhymes), not by "
               "hand.\n"
               "# Counted: each rhyme of an even clause whose other even clauses share exactly one "
               "level group; each poem once for a character.\n")
        .arg(poems)
        .arg(files);
}

// Replaces the file's former content. False when it cannot be opened, with the cause on stderr.
bool write(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        err << "lumo-rhymes: " << path << ": " << f.errorString() << Qt::endl;
        return false;
    }
    f.write(text.toUtf8());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Exit status 2 is for wrong usage; 1 is for files that cannot be found or opened.
    if (args.size() != 3) {
        err << "usage: lumo-rhymes PACKAGE TABLE LEFT_OUT" << Qt::endl;
        return 2;
    }
    QFile pingshui(QStringLiteral(":/lumo/prosody/pingshui.tsv"));
    pingshui.open(QIODevice::ReadOnly);
    // Declared before the evidence, which refers to it, and so destroyed after it.
    const RhymeBook book(QString::fromUtf8(pingshui.readAll()));
    RhymeEvidence evidence(ToneTable::standard(), book);

    const QString folder = args.at(0) + QStringLiteral("/dist/quantangshi");
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("poet.tang.*.json")}, QDir::Files);
    // Stops here, as going on would replace both outputs with tables counted from no poems.
    if (files.isEmpty()) {
        err << "lumo-rhymes: no poet.tang.*.json in " << folder << Qt::endl;
        return 1;
    }
    for (const QString &name : files) {
        QFile f(folder + QLatin1Char('/') + name);
        // One unreadable file ends the run before either output is touched, so no table rests on
        // part of the poems.
        if (!f.open(QIODevice::ReadOnly)) {
            err << "lumo-rhymes: " << f.fileName() << ": " << f.errorString() << Qt::endl;
            return 1;
        }
        // One add() for each poem: clauses of two poems joined would be measured as one verse.
        for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array())
            evidence.add(TextCleaner::content(
                TextCleaner::strings(v.toObject().value(QLatin1String("paragraphs")))));
    }

    // Taken only after the loop, when the count of regulated poems is final.
    const QString head = header(evidence.poemsCounted(), int(files.size()));
    // Here and below, arg() applies to the last literal alone; the numbers in the shared heading
    // are already filled in.
    QString table = QStringLiteral("# The level groups a character is admitted to beyond its "
                                   "readings, for the check of regulated verse.\n")
        + head
        + QStringLiteral("# Admitted: in at least %1 poems and a tenth of its rhyming uses, never "
                         "a neighbouring group (邻韵) of its own.\n"
                         "# Columns: character, group, poems it rhymes in the group in, poems "
                         "it rhymes in.\n")
              .arg(minPoems);
    QString leftOut = QStringLiteral("# Characters seen rhyming outside their readings' groups "
                                     "that the rhyme additions leave out, and why.\n")
        + head
        + QStringLiteral("# Listed: pairs seen in at least %1 poems. Columns: character, group, "
                         "poems, rhyming uses, reason.\n")
              .arg(listed);
    // An empty reason means admitted, so each pair lands in exactly one of the two files.
    for (const RhymeEvidence::Pair &p : evidence.pairs(minPoems, listed)) {
        // Converted from UCS-4 because a rare character beyond the basic plane takes two UTF-16
        // units. The four columns are common to both files; the left-out one adds the reason as a
        // fifth.
        const QString row = QString::fromUcs4(&p.character, 1) + QLatin1Char('\t') + p.group
            + QLatin1Char('\t') + QString::number(p.poems) + QLatin1Char('\t')
            + QString::number(p.uses);
        if (p.reason.isEmpty())
            table += row + QLatin1Char('\n');
        else
            leftOut += row + QLatin1Char('\t') + p.reason + QLatin1Char('\n');
    }
    // The left-out file is written only once the table has been; status 0 needs both calls to
    // succeed.
    return write(args.at(1), table) && write(args.at(2), leftOut) ? 0 : 1;
}
