#include "db/DynastyEra.h"

#include <QHash>

namespace {

struct Era
{
    int rank;
    const char *names; // one period's names, both scripts, separated by spaces
};

const Era eras[] = {
    {10, "先秦 上古 周 春秋 战国 戰國"},
    {20, "秦"},
    {30, "汉 漢 西汉 西漢 东汉 東漢"},
    {35, "汉魏 漢魏"},
    {40, "三国 三國 魏 蜀 吴 吳"},
    {45, "魏晋 魏晉"},
    {50, "晋 晉 西晋 西晉 东晋 東晉"},
    {60, "南北朝 南朝 北朝 宋齐梁陈 宋齊梁陳 刘宋 劉宋 南齐 南齊 梁 陈 陳 北魏 北齐 北齊 北周"},
    {70, "隋"},
    {80, "唐"},
    {90, "五代 五代十国 五代十國 南唐 后蜀 後蜀"},
    {100, "宋 北宋 南宋"},
    {105, "辽 遼 西夏"},
    {108, "金"},
    {110, "元"},
    {120, "明"},
    {130, "清"},
    {140, "近代 近现代 近現代"},
    {150, "现代 現代 当代 當代"},
};

const QHash<QString, int> &ranks()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (const Era &era : eras) {
            for (const QString &name :
                 QString::fromUtf8(era.names).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                t.insert(name, era.rank);
        }
        return t;
    }();
    return table;
}

} // namespace

int DynastyEra::rank(const QString &dynasty)
{
    const QString name = dynasty.trimmed();
    if (const auto at = ranks().constFind(name); at != ranks().constEnd())
        return *at;
    // 明朝, 清代: the period's name with its ending. 五代 is in the table itself.
    if (name.size() > 1 && (name.endsWith(QChar(0x671D)) || name.endsWith(QChar(0x4EE3))))
        return ranks().value(name.chopped(1), unknown);
    return unknown;
}

QString DynastyEra::sqlRank(const QString &column, QVariantList &values)
{
    // The names the table holds, and those with 朝 or 代 after them.
    QString cases;
    for (auto at = ranks().constBegin(); at != ranks().constEnd(); ++at) {
        cases += QStringLiteral(" WHEN TRIM(%1) IN (?, ?, ?) THEN ?").arg(column);
        values << at.key() << at.key() + QChar(0x671D) << at.key() + QChar(0x4EE3) << at.value();
    }
    return QStringLiteral("(CASE%1 ELSE %2 END)").arg(cases).arg(unknown);
}
