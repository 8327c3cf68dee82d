#pragma once

#include "db/Reply.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

// What the 选本 menu lists (catalogue_selection, one of the import's summaries): the
// anthologies, each file apart, with their poems in the file's own order, and the school
// grades the tags name, in school order (text/SchoolGrade), with their poems in running
// order. Worked out from the import's rows, written beside the other summaries, read by
// the reader in one statement.
class CatalogueSelections
{
public:
    struct Selection
    {
        enum Kind { Anthology = 0, Grade = 1 };
        Kind kind = Anthology;
        QString name;
        // Running numbers, in the selection's order.
        QList<int> ids;
    };
    // One poem as the import has it: where the anthology files list it, and its memo
    // (whose 标签 line names the grades; whose 选本 line names the anthologies where no
    // places are known: a database filled by other means).
    struct Poem
    {
        int id = 0;
        QList<QPair<QString, int>> places;
        QString memo;
        // Whether `places` are all there are (an import's rows): the memo's 选本 line is
        // then not read.
        bool placesKnown = false;
    };

    // The anthologies first (the package's in a fixed order: 唐诗三百首 in each file, 千家诗,
    // 宋词三百首, 水墨唐诗; any other after them by name), then the grades. `poems` in id order.
    static QList<Selection> of(const QList<Poem> &poems);
    static int anthologyRank(const QString &name);

    // Writes them into the (empty) table of the suffix.
    static bool write(const QString &connection, const QString &suffix,
                      const QList<Selection> &selections, QString *error = nullptr);
    // From the poem table of the suffix, its memos alone.
    static bool fill(const QString &connection, const QString &suffix, QString *error = nullptr);
    // No row where the import wrote none (an older import): an empty menu.
    static Reply<QList<Selection>>
    read(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
};
