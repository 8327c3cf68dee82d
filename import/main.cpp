#include "import/Importer.h"
#include "import/Progress.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                         "main", "usage: lumo-import PACKAGE_FOLDER\n"
                                 "  PACKAGE_FOLDER: the chinese-poetry package, the folder that holds dist/")));
        return args.size() == 2 && (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h")) ? 0 : 1;
    }
    Progress progress(stdout);
    Importer importer;
    const int status = importer.run(args.at(1), &progress);
    if (status != 0) {
        std::fprintf(stderr, "lumo-import: %s\n", qPrintable(importer.error()));
        return status;
    }
    std::fprintf(stdout, "%s", qPrintable(importer.summaryText()));
    return 0;
}
