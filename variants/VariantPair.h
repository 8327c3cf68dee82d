#pragma once

#include <QHashFunctions>
#include <QString>

// Two characters that texts of one poem write in each other's place, after OpenCC's t2s:
// the smaller code point first, so that a pair is the same whichever text holds which.
struct VariantPair
{
    char32_t first = 0;
    char32_t second = 0;

    VariantPair() = default;
    VariantPair(char32_t a, char32_t b) : first(a < b ? a : b), second(a < b ? b : a) { }

    bool contains(char32_t c) const { return c == first || c == second; }
    QString text(const QString &between = QStringLiteral("/")) const
    {
        return QString::fromUcs4(&first, 1) + between + QString::fromUcs4(&second, 1);
    }
    bool operator==(const VariantPair &o) const { return first == o.first && second == o.second; }
    bool operator<(const VariantPair &o) const
    {
        return first < o.first || (first == o.first && second < o.second);
    }
};

inline size_t qHash(const VariantPair &p, size_t seed = 0)
{
    return qHashMulti(seed, uint(p.first), uint(p.second));
}
