#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// The variant characters that search takes for one (逕 and 徑, 遶 and 繞): each pair of
// text/data/variants.tsv, read after OpenCC's t2s, folds to one representative of the two,
// so that either finds the other. The table states pairs only; a character is in one pair
// at most, so that nothing folds beyond what a row states. Applied to normalized text only,
// never to what is shown.
class VariantFold
{
public:
    // The table compiled in (text/data/variants.tsv), read once.
    static const VariantFold &standard();

    // Reads rows of `table`: a character, its representative, then anything (the evidence);
    // lines starting with # are comments. A row whose character is already in another
    // row is left out, and error() names it.
    explicit VariantFold(const QByteArray &table);
    VariantFold() = default;

    QString fold(const QString &text) const;
    char32_t fold(char32_t c) const;
    // The rows read, as pairs of a character and its representative, in the table's order.
    QList<QPair<char32_t, char32_t>> pairs() const { return rows; }
    // A short digest of the pairs: changes whenever the table folds differently.
    QByteArray digest() const;
    QString error() const { return message; }

private:
    // The Basic Multilingual Plane by table, the rest by hash: a text is mostly the former.
    std::vector<char16_t> basic;
    QHash<char32_t, char32_t> astral;
    QList<QPair<char32_t, char32_t>> rows;
    QString message;
};
