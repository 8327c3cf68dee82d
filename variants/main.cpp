// lumo-variants: writes the table of the variant characters that search folds from the
// evidence, as scripts/variants runs it. The package is read and its anthologies matched by
// the importer's own code (PackageReader, AnthologyMatcher), so that the texts lined up
// are exactly the anthology texts an import keeps beside their poems.
//
//   lumo-variants PACKAGE UNIHAN_VARIANTS EXCLUSIONS TABLE LEFT_OUT

#include "import/AnthologyMatcher.h"
#include "import/PackageReader.h"
#include "text/ChineseConverter.h"
#include "text/PoemText.h"
#include "text/SearchText.h"
#include "variants/VariantEvidence.h"
#include "variants/VariantTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTextStream>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

bool readFile(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "lumo-variants: " << path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    *data = file.readAll();
    return true;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        err << "lumo-variants: " << path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 5) {
        err << "usage: lumo-variants PACKAGE UNIHAN_VARIANTS EXCLUSIONS TABLE LEFT_OUT" << Qt::endl;
        return 2;
    }
    QByteArray unihanFile, exclusionFile;
    if (!readFile(args.at(1), &unihanFile) || !readFile(args.at(2), &exclusionFile))
        return 1;
    if (!SearchText::isAvailable()) {
        err << "lumo-variants: OpenCC: " << SearchText::unavailableReason() << Qt::endl;
        return 1;
    }
    PackageReader reader;
    if (!reader.read(args.at(0))) {
        err << "lumo-variants: " << reader.error() << Qt::endl;
        return 1;
    }
    ChineseConverter converter;
    AnthologyMatcher::apply(reader.anthologies, reader.collections, converter);

    // Every anthology text kept beside its poem, against the poem's own text. A name for
    // each poem that no other poem has: its title, poet and corpus, and its first clause
    // when two poems share those.
    VariantEvidence evidence;
    QHash<QString, const SourcePoem *> named;
    QStringList texts;
    for (const Collection &c : std::as_const(reader.collections)) {
        for (const SourcePoem &p : c.poems) {
            texts << p.content;
            if (p.anthologyTexts.isEmpty())
                continue;
            QString name = QStringLiteral("%1（%2，%3）").arg(p.title, p.author, c.name);
            if (named.contains(name) && named.value(name) != &p)
                name += QStringLiteral("·") + PoemText::firstClause(p.content);
            named.insert(name, &p);
            for (const AnthologyText &t : p.anthologyTexts)
                evidence.add(name, p.content, t.text);
        }
    }
    // How often each character is written in the collection, as search sees it before the
    // fold: the more frequent of a pair stands for both.
    QHash<char32_t, qint64> frequency;
    for (const QString &text : SearchText::unfoldedAll(texts))
        for (const uint c : text.toUcs4())
            ++frequency[c];

    const auto t2s = [](const QString &s) { return SearchText::unfolded(s); };
    QString exclusionErrors;
    const QHash<VariantPair, QString> excluded =
        VariantTable::exclusions(exclusionFile, t2s, &exclusionErrors);
    if (!exclusionErrors.isEmpty()) {
        err << "lumo-variants: " << args.at(2) << ": " << exclusionErrors;
        return 1;
    }
    const VariantTable table(evidence.seen(), VariantTable::unihanPairs(unihanFile, t2s), excluded,
                             [&](char32_t c) { return frequency.value(c); });

    const QStringList common{
        QStringLiteral("Sources: the anthology texts of chinese-poetry 2.0.1 (MIT) lined up with "
                       "their poems' texts by lumo-variants,"),
        QStringLiteral(
            "and Unihan 15.0 (Copyright 1991-2022 Unicode, Inc., Unicode License Agreement - "
            "Data Files and Software) from Debian's unicode-data;"),
        QStringLiteral("this is data derived from them (modified: pairs selected and taken "
                       "through OpenCC's t2s), written by scripts/variants, not by hand."),
        QStringLiteral(
            "Both characters as OpenCC's t2s writes them. %1 anthology texts lined up, %2 pairs "
            "of characters seen.")
            .arg(evidence.linedUp())
            .arg(evidence.seen().size()),
    };
    QStringList header{
        QStringLiteral("The variant characters that search folds (text/VariantFold): a pair seen "
                       "in at least %1 lined-up poems,")
            .arg(VariantTable::minPoems),
        QStringLiteral("or seen and stated by Unihan's kSemanticVariant or kZVariant; none of "
                       "variants/exclusions.tsv; a character in one row only."),
    };
    header << common
           << QStringLiteral("Columns: character, the character it folds to (the more frequent), "
                             "poems seen in, Unihan field, the poems.");
    QStringList leftHeader{
        QStringLiteral("Pairs seen that search does not fold, and why (excluded, or sharing a "
                       "character with a stronger row)."),
    };
    leftHeader << common << QStringLiteral("Columns: the two characters, poems seen in, reason.");
    if (!writeFile(args.at(3), table.table(header))
        || !writeFile(args.at(4), table.leftOutTable(leftHeader)))
        return 1;

    out << evidence.linedUp() << " anthology texts lined up, " << evidence.seen().size()
        << " pairs seen, " << table.rows().size() << " admitted, " << table.leftOut().size()
        << " left out" << Qt::endl;
    int unihanOnly = 0, both = 0;
    for (const VariantTable::Row &row : table.rows()) {
        if (row.poems.size() < VariantTable::minPoems)
            ++unihanOnly;
        else if (!row.unihan.isEmpty())
            ++both;
    }
    out << "admitted by Unihan with one poem: " << unihanOnly
        << ", by poems and Unihan both: " << both << Qt::endl;
    return 0;
}
