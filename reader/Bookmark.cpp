/*
 * Builds a bookmark and compares two by key and display text together, so one poem under two texts
 * is unequal.
 */
#include "reader/Bookmark.h"

Bookmark::Bookmark(const QString &dynastyNo, const QString &poetNo, const QString &poemNo,
                   const QString &text)
    : dynastyNo(dynastyNo), poetNo(poetNo), poemNo(poemNo), text(text)
{
}

bool Bookmark::operator==(const Bookmark &other) const
{
    return dynastyNo == other.dynastyNo && poetNo == other.poetNo && poemNo == other.poemNo
        && text == other.text;
}
