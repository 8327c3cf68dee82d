#include "page/PageContent.h"

#include "page/PoemLayout.h"

bool PageContent::setPoem(const QString &newTitle, const QString &dynasty, const QString &poet,
                          const QString &newText)
{
    const QString by = PoemLayout::header(QString(), dynasty, poet).value(0);
    if (newTitle == title && by == byLine && newText == text)
        return false;
    title = newTitle;
    byLine = by;
    text = newText;
    marks.clear();
    tones.clear();
    spoken = {};
    return true;
}
