#pragma once

#include "PoemKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The reading side of the database: the catalogue lists, the texts, the counts and
// the look-ups by running number. Widget-free, so it can be tested and benchmarked alone.
// Names and texts come back as the column's UTF-8 bytes; the widget decodes them.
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

    static Entries dynasties();
    static Entries poets(const QString &dynastyNo);
    static Entries poems(const QString &dynastyNo, const QString &poetNo);

    static std::optional<QByteArray> biography(const QString &dynastyNo, const QString &poetNo);
    static std::optional<QByteArray> biographyTemplate();
    static std::optional<Text> poemText(const PoemKey &key);

    // nullopt when the query yielded no row (the caller then reports zeros).
    static std::optional<Totals> totals();
    static std::optional<int> poetPoemCount(const QString &dynastyNo, const QString &poetNo);
    static std::optional<int> poemId(const PoemKey &key);

    // The catalogue row with this id, and the nearest ids below and above one.
    static std::optional<Target> at(int id);
    static std::optional<Target> before(int id);
    static std::optional<Target> after(int id);
};
