#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The summaries that an import writes beside the reading tables (db/extras.sql): the
// dynasties, the poets of each dynasty with their poem counts, each dynasty's poet list
// and each poet's poem list in one row, and the totals with a version stamp. Created and filled in one place for
// the importer and the tests alike.
class CatalogueSummary
{
public:
    static QStringList tables();
    // CREATE TABLE statements; with a suffix the tables are named e.g. catalogue_poet_new.
    static QStringList createStatements(const QString &suffix = QString());
    // Fills the (empty) summary tables from the reading tables of the same suffix.
    static bool fill(const QString &connection, const QString &suffix, const QString &version,
                     QString *error = nullptr);
    // The two halves of fill(): the lists need only tsc, the counts and the stamp also
    // poem, so an import can build the lists while poem is still loading.
    static bool fillLists(const QString &connection, const QString &suffix,
                          QString *error = nullptr);
    static bool fillCounts(const QString &connection, const QString &suffix, const QString &version,
                           QString *error = nullptr);
    // The packed lists' extras, read back from the tables of the same suffix once the
    // lists and the counts are in: each poet's count and each repeated caption's first
    // clause (the start of the text, openingLength characters, as the reader reads it),
    // and the names and those clauses normalized (SearchText), so that the typed filter
    // and the lists' notes cost the reader no statement and no conversion of its own.
    static bool fillExtras(const QString &connection, const QString &suffix,
                           QString *error = nullptr);
    // Its two halves. The poem lists' need only the lists and the texts' starts: from
    // `start` where given (an import has the texts at hand while poem is still loading),
    // else from the poem table of the suffix. The poet lists' need the counts.
    using TextStart = std::function<QString(const QString &dynastyno, const QString &poetno,
                                            const QString &poemno)>;
    static bool fillPoemListExtras(const QString &connection, const QString &suffix,
                                   const TextStart &start, QString *error = nullptr);
    static bool fillPoetListExtras(const QString &connection, const QString &suffix,
                                   QString *error = nullptr);
    // Each poet's Han characters (catalogue_poet.han), keyed by poetKey(): from `given`
    // where an import has the texts at hand, else counted from the poem table of the suffix.
    using HanCounts = QHash<QString, qint64>;
    static bool fillHanCounts(const QString &connection, const QString &suffix,
                              const HanCounts *given, QString *error = nullptr);
    static QString poetKey(const QString &dynastyno, const QString &poetno);
    static constexpr int openingLength = 120;
    // Separates the codes and the names in the packed lists.
    static QChar separator() { return QChar(0x1f); }
};
