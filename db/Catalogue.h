#pragma once

#include "db/PoemKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The reading side of the database: the catalogue lists, the texts, the counts and
// the look-ups by running number. Widget-free, so it can be tested and benchmarked alone.
// Names and texts come back as the column's UTF-8 bytes; the widget decodes them.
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
        QByteArray name;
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
        QByteArray content;
        QByteArray memo;
    };

    // Reads the version stamp again; call it at the start of each reader action.
    // A statement left unanswered in a reader's action (SqlAction::answered() false
    // afterwards) gives an empty or absent result that is no answer: the caller keeps
    // what it had.
    void refresh();
    // The stamp of the catalogue as last refreshed; empty without summary tables.
    QString version() const { return stamp; }

    Entries dynasties() const;
    Entries poets(const QString &dynastyNo) const;
    Entries poems(const QString &dynastyNo, const QString &poetNo) const;

    std::optional<QByteArray> biography(const QString &dynastyNo, const QString &poetNo) const;
    std::optional<QByteArray> biographyTemplate() const;
    std::optional<Text> poemText(const PoemKey &key) const;

    // nullopt when the query yielded no row (the caller then reports zeros).
    std::optional<Totals> totals() const;
    std::optional<int> poetPoemCount(const QString &dynastyNo, const QString &poetNo) const;
    std::optional<int> poemId(const PoemKey &key) const;

    // The catalogue row with this id, and the nearest ids below and above one.
    static std::optional<Target> at(int id);
    static std::optional<Target> before(int id);
    static std::optional<Target> after(int id);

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
    QString stamp;
    mutable Memo<QByteArray> biographyMemo;
    mutable Memo<QByteArray> templateMemo;
    mutable Memo<Text> textMemo;
    mutable Memo<int> idMemo;
    mutable Memo<int> countMemo;
};
