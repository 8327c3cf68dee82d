#pragma once

#include "db/CatalogueSummary.h"
#include "db/Reply.h"
#include "poem/AnthologyText.h"
#include "poem/PoemKey.h"
#include "poem/RepeatedPoem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class StoreQueries;

// The reading side of the database: the catalogue lists, the texts, the counts and
// the look-ups by running number. Widget-free, so it can be tested and benchmarked alone.
// Names and texts are decoded from the columns' UTF-8 as they are read, and only so: no
// translation or other look-up stands between the stored text and the reader.
//
// An import leaves a version stamp (table catalogue_info) and summary tables beside the
// catalogue: the dynasties, the poets of each dynasty with their poem counts, the totals.
// While the stamp is there the lists and counts come from those; without it (tables
// filled by other means) from the catalogue itself, with the same results.
class Catalogue
{
public:
    struct Entry
    {
        QString code;
        QString name;
    };
    using Entries = QList<Entry>;

    struct Totals
    {
        int count = 0;
        int minId = 0;
        int maxId = 0;
    };

    struct Target
    {
        int id = 0;
        PoemKey key;
    };

    struct Text
    {
        QString content;
        QString memo;
    };

    // How many poets and poems a list entry stands for.
    struct Size
    {
        int poets = 0;
        int poems = 0;
    };
    // By code.
    using Sizes = QHash<QString, Size>;

    explicit Catalogue(const StoreQueries &queries);
    Catalogue();

    // Reads the version stamp again; call it at the start of each reader action. Left
    // unanswered, the catalogue is taken to be the one last seen.
    void refresh();
    // The stamp of the catalogue as last refreshed; empty without summary tables.
    QString version() const { return stamp; }

    // Each read is no answer (Reply::answered() false) when the server did not answer its
    // statement: the caller keeps what it had.
    Reply<Entries> dynasties() const;
    Reply<Entries> poets(const QString &dynastyNo) const;
    Reply<Entries> poems(const QString &dynastyNo, const QString &poetNo) const;

    // Each dynasty's poets and poems; each poet's poems within a dynasty (poets 1).
    Reply<Sizes> dynastySizes() const;
    Reply<Sizes> poetSizes(const QString &dynastyNo) const;
    // What a packed list carries besides its names (CatalogueSummary::fillExtras), by
    // position: the poets' poem counts, or the poems' first clauses where a caption
    // repeats; the names and the clauses normalized, empty when the import normalized with
    // another version than the reader's. No row when the summaries carry none (an older
    // import's): the caller reads them as before.
    struct ListExtras
    {
        QList<int> poems;
        QStringList openings;
        QStringList normalized;
        QStringList normalizedOpenings;
    };
    Reply<ListExtras> poetListExtras(const QString &dynastyNo) const;
    Reply<ListExtras> poemListExtras(const QString &dynastyNo, const QString &poetNo) const;
    // The start of each named poem's text (enough for its first clause), by poem code.
    Reply<QHash<QString, QString>> openings(const QString &dynastyNo, const QString &poetNo,
                                            const QStringList &poemNos) const;
    static constexpr int openingLength = CatalogueSummary::openingLength;

    Reply<QString> biography(const QString &dynastyNo, const QString &poetNo) const;
    Reply<QString> biographyTemplate() const;
    Reply<Text> poemText(const PoemKey &key) const;
    // The anthologies' own texts of a poem, where they differ from its text.
    Reply<AnthologyTexts> anthologyTexts(const PoemKey &key) const;
    // The poems with the same text under another title or poet (重出), in id order; none
    // where the import wrote no repeat_poem (an older one's tables).
    Reply<RepeatedPoems> repeats(const PoemKey &key) const;

    // No row when the query yielded none (the caller then reports zeros).
    Reply<Totals> totals() const;
    Reply<int> poetPoemCount(const QString &dynastyNo, const QString &poetNo) const;
    Reply<int> poemId(const PoemKey &key) const;

    // The catalogue row with this id, and the nearest ids below and above one.
    Reply<Target> at(int id) const;
    Reply<Target> before(int id) const;
    Reply<Target> after(int id) const;

    // The latest answer of a point query, reused while the catalogue keeps its stamp:
    // one poem shown asks each of them two or three times with the same codes.
    template<typename Value>
    struct Memo
    {
        QString stamp;
        QString key;
        std::optional<Value> value;
    };

private:
    const StoreQueries &queries;
    QString stamp;
    mutable Memo<QString> biographyMemo;
    mutable Memo<QString> templateMemo;
    mutable Memo<Text> textMemo;
    mutable Memo<int> idMemo;
    mutable Memo<int> countMemo;
};
