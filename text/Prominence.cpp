/*
 * Scores a poem by reading the labelled lines back out of its memo and adding up points. ofMemo()
 * gets both lists through listed(), which drops blanks and repeats, and hands them to of(), which
 * counts what it is given without looking for repeats.
 */
#include "text/Prominence.h"

#include <algorithm>

namespace {

// The memo's labelled lines as import/MemoBuilder writes them, the names joined by 、.
QStringList listed(const QString &memo, const QString &label)
{
    for (const QString &line : memo.split(QLatin1Char('\n'))) {
        // The label must open the line. The first line that has it decides, even when it names
        // nothing.
        if (!line.startsWith(label))
            continue;
        QStringList names;
        for (const QString &name : line.mid(label.size()).split(QStringLiteral("、")))
            if (!name.trimmed().isEmpty() && !names.contains(name.trimmed()))
                names << name.trimmed();
        return names;
    }
    return {};
}

} // namespace

int Prominence::of(const QStringList &anthologies, const QStringList &tags)
{
    bool schoolTag = false;
    int others = 0;
    for (const QString &t : tags) {
        if (namesSchool(t))
            schoolTag = true;
        else
            ++others;
    }
    // School tags count once together: two anthologies, two school tags and four others give 3 * 2
    // + 2 + min(4, 3) = 11.
    return perAnthology * int(anthologies.size()) + (schoolTag ? school : 0)
        + std::min(others, maxOtherTags);
}

bool Prominence::namesSchool(const QString &tag)
{
    // The package's school tags: 一年级上册 … 九年级下册(课外), 小学古诗, 初中古诗, 高中古诗.
    return tag.contains(QStringLiteral("年级")) || tag.startsWith(QStringLiteral("小学"))
        || tag.startsWith(QStringLiteral("初中")) || tag.startsWith(QStringLiteral("高中"));
}

QStringList Prominence::anthologiesOf(const QString &memo)
{
    return listed(memo, QStringLiteral("选本："));
}

QStringList Prominence::tagsOf(const QString &memo)
{
    return listed(memo, QStringLiteral("标签："));
}

int Prominence::ofMemo(const QString &memo)
{
    if (memo.isEmpty())
        return 0;
    return of(anthologiesOf(memo), tagsOf(memo));
}
