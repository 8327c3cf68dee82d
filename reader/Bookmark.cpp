/*
 * Builds bookmarks and compares them by value.
 */
#include "reader/Bookmark.h"

Bookmark::Bookmark(const QString &dynastyCode, const QString &poetCode, const QString &poemCode,
                   const QString &caption)
    : dynastyNo(dynastyCode), poetNo(poetCode), poemNo(poemCode), text(caption)
{
}

bool Bookmark::operator==(const Bookmark &other) const
{
    // The text counts too: ReaderCore::selectBookmark() ignores a bookmark whose key is listed but
    // whose text differs.
    return dynastyNo == other.dynastyNo && poetNo == other.poetNo && poemNo == other.poemNo
        && text == other.text;
}
