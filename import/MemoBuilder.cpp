/*
 * Turns one poem's source fields into labelled memo lines in a fixed order, leaving out each line
 * whose value is blank. A corpus tag that names an anthology joins the anthology line, the others
 * go on the tag line.
 */
#include "import/MemoBuilder.h"

namespace {

void add(QStringList &lines, const QString &label, const QString &value)
{
    if (!value.trimmed().isEmpty())
        lines << label + value.trimmed();
}

} // namespace

QString MemoBuilder::build(const SourcePoem &poem, const QString &strains,
                           const QStringList &anthologyNames)
{
    QStringList anthologies = poem.anthologies;
    QStringList tags;
    for (const QString &t : poem.tags) {
        const QString tag = t.trimmed();
        if (tag.isEmpty())
            continue;
        // With 唐诗三百首 among the names, the tags 唐诗三百首 and 山水 give one anthology and one tag; a
        // repeat of either adds nothing.
        if (anthologyNames.contains(tag)) {
            if (!anthologies.contains(tag))
                anthologies << tag;
        } else if (!tags.contains(tag)) {
            tags << tag;
        }
    }
    const QString separator = QStringLiteral("、");
    QStringList lines;
    add(lines, QStringLiteral("章节："), poem.chapter);
    add(lines, QStringLiteral("词牌："), poem.rhythmic);
    add(lines, QStringLiteral("选本："), anthologies.join(separator));
    add(lines, QStringLiteral("标签："), tags.join(separator));
    add(lines, QStringLiteral("题解："), poem.prologue);
    // Notes and tonal patterns run over several lines: the label opens the first.
    add(lines, QStringLiteral("注释："), poem.notes.join(QLatin1Char('\n')));
    add(lines, QStringLiteral("平仄："), strains);
    return lines.join(QLatin1Char('\n'));
}
