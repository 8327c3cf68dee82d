/*
 * Holds the step from one poem to the next: the poet's line is composed first, because it is part
 * of what decides whether the poem has changed.
 */
#include "page/PageContent.h"

#include "page/PoemLayout.h"

QString PageContent::byLineOf(const QString &dynasty, const QString &poet, const QString &basis)
{
    const QString by = PoemLayout::header(QString(), dynasty, poet).value(0);
    if (basis.isEmpty())
        return by;
    return by.isEmpty() ? basis : by + QStringLiteral("　") + basis;
}

bool PageContent::setPoem(const QString &newTitle, const QString &dynasty, const QString &poet,
                          const QString &newText, const QString &basis)
{
    const QString by = byLineOf(dynasty, poet, basis);
    if (newTitle == title && by == byLine && newText == text)
        return false;
    title = newTitle;
    byLine = by;
    text = newText;
    // These all point into the old text by offset.
    marks.clear();
    tones.clear();
    pinyin.clear();
    spoken = {};
    return true;
}
