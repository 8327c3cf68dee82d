/*
 * Reads the command line, hands the work to one of three jobs and turns the outcome into text and
 * an exit status. Options come off the front in a fixed order: --manifest stands alone, then
 * --progress-lines and --config are removed, and what is left must be --rebuild-search or one
 * folder. Errors and the usage text go to stderr, results and progress to stdout.
 */
#include "import/DriverMessages.h"
#include "import/Importer.h"
#include "import/PackageReader.h"
#include "import/Progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    // arguments() below needs the application object to exist; mid(1) drops the program's own name
    // from the list.
    QCoreApplication app(argc, argv);
    DriverMessages::install();
    QStringList args = app.arguments().mid(1);
    // The list of the files that the import reads, as a package's lumo-manifest.json
    // holds it: made once from the package that npm delivers.
    if (args.size() == 2 && args.first() == QLatin1String("--manifest")) {
        QString error;
        const std::optional<PackageManifest> manifest =
            PackageReader::manifestOf(args.at(1), &error);
        if (!manifest) {
            std::fprintf(stderr, "lumo-import: %s\n", qPrintable(error));
            return 1;
        }
        const QByteArray json = manifest->toJson();
        // Written with its length and nothing added, so redirected output is exactly the manifest.
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return 0;
    }
    // For the reader's import dialog: progress in lines that a program reads.
    const bool forProgram = !args.isEmpty() && args.first() == QLatin1String("--progress-lines");
    // Removed so that args.first() is the next option; standing after --config, it would no longer
    // be recognized.
    if (forProgram)
        args.removeFirst();
    // Another server's settings: the administrator's of a shared instance.
    QString settingsFile;
    // --config without a file name fails the size test, stays in args and ends at the usage text.
    if (args.size() >= 2 && args.first() == QLatin1String("--config")) {
        settingsFile = args.at(1);
        args.remove(0, 2);
        if (!QFileInfo(settingsFile).isReadable()) {
            std::fprintf(
                stderr, "lumo-import: %s\n",
                qPrintable(QCoreApplication::translate("main", "cannot read the settings file %1")
                               .arg(settingsFile)));
            return 1;
        }
    }
    if (args.size() == 1 && args.first() == QLatin1String("--rebuild-search")) {
        Progress progress = forProgram ? Progress::forProgram(stdout) : Progress(stdout);
        Importer importer;
        importer.setSettingsFile(settingsFile);
        if (importer.rebuildSearch(&progress) != 0) {
            std::fprintf(stderr, "lumo-import: %s\n", qPrintable(importer.error()));
            return 1;
        }
        // Milliseconds become seconds with one decimal: 1200 to read and 2340 to load make 3540,
        // printed as 3.5.
        std::fprintf(
            stdout, "%s",
            qPrintable(
                QCoreApplication::translate("main", "Search index of %1 poems built in %2 s.\n")
                    .arg(importer.summary().poems)
                    .arg((importer.summary().readMs + importer.summary().loadMs) / 1000.0, 0, 'f',
                         1)));
        std::fprintf(stdout, "%s", qPrintable(importer.leftOverText()));
        return 0;
    }
    // A leading "-" counts as an unknown option here, so a folder named that way has to be given
    // as ./-name.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QCoreApplication::translate(
                "main",
                "usage: lumo-import [--progress-lines] [--config FILE] PACKAGE_FOLDER\n"
                "       lumo-import [--progress-lines] [--config FILE] --rebuild-search\n"
                "       lumo-import --manifest PACKAGE_FOLDER\n"
                "  PACKAGE_FOLDER: the chinese-poetry package, the folder that holds dist/\n"
                "  --config FILE: the settings to connect with (a shared server's, that\n"
                "    lumo-db start --shared wrote); without it the importer's own\n"
                "  --progress-lines: progress as \"progress STAGE DONE TOTAL NAME\" lines\n"
                "  --rebuild-search: build the search index anew from the poems in the database\n"
                "  --manifest: write the list of the package's files that the import reads")));
        // Help that was asked for is a success; the same text after a wrong call exits with 1.
        const bool help = args.size() == 1
            && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"));
        return help ? 0 : 1;
    }
    Progress progress = forProgram ? Progress::forProgram(stdout) : Progress(stdout);
    Importer importer;
    importer.setSettingsFile(settingsFile);
    const int status = importer.run(args.first(), &progress);
    // The importer's own nonzero status is passed on, where the other branches return a fixed 1.
    if (status != 0) {
        std::fprintf(stderr, "lumo-import: %s\n", qPrintable(importer.error()));
        return status;
    }
    std::fprintf(stdout, "%s", qPrintable(importer.summaryText()));
    return 0;
}
