#pragma once

#include "reader/Bookmark.h"

#include <QList>
#include <QMetaType>

// Ordered, implicitly shared (copy on write) list of bookmarks, passed by value.
using BookmarkList = QList<Bookmark>;

Q_DECLARE_METATYPE(BookmarkList)
