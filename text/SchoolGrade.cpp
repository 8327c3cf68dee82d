/*
 * Puts school tags in order by turning each into a number with the grade in its hundreds.
 * ordered() filters and removes repeats, then sorts by rank(), which accepts any string.
 */
#include "text/SchoolGrade.h"

#include "text/Prominence.h"

#include <algorithm>

bool SchoolGrade::isGrade(const QString &tag)
{
    return Prominence::namesSchool(tag);
}

int SchoolGrade::rank(const QString &tag)
{
    static const QString numerals = QStringLiteral("一二三四五六七八九");
    const qsizetype at = tag.indexOf(QStringLiteral("年级"));
    if (at == 1) {
        const qsizetype grade = numerals.indexOf(tag.at(0));
        if (grade >= 0) {
            const QString rest = tag.mid(at + 2);
            const int term = rest.startsWith(QStringLiteral("下")) ? 1 : 0;
            const int outside = rest.contains(QStringLiteral("课外")) ? 1 : 0;
            // 一年级上册 gives 100 and 九年级下册(课外) gives 900 + 10 + 1 = 911, so a grade's tags stay below
            // the next hundred.
            return int(grade + 1) * 100 + term * 10 + outside;
        }
    }
    // Each stage's own list after its last grade.
    if (tag.startsWith(QStringLiteral("小学")))
        return 6 * 100 + 50;
    // 950 lies between 911 and the 1000 of 高中, as 650 lies between 611 and 700.
    if (tag.startsWith(QStringLiteral("初中")))
        return 9 * 100 + 50;
    if (tag.startsWith(QStringLiteral("高中")))
        return 10 * 100;
    return 20 * 100;
}

QStringList SchoolGrade::ordered(const QStringList &tags)
{
    QStringList grades;
    for (const QString &t : tags)
        if (isGrade(t) && !grades.contains(t))
            grades << t;
    std::sort(grades.begin(), grades.end(), [](const QString &a, const QString &b) {
        const int ra = rank(a), rb = rank(b);
        // The name settles equal ranks, since std::sort keeps no order among equals.
        return ra != rb ? ra < rb : a < b;
    });
    return grades;
}
