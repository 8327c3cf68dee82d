#pragma once

#include "reader/BookmarkList.h"

#include <QList>
#include <QObject>

class DisplayScript;
class QAction;
class QMenu;

// 书签(&B): its three commands, a separator, then one entry for each bookmark in the
// display script. Each entry carries its bookmark as stored, so the commands never
// select one.
class BookmarkMenu : public QObject
{
    Q_OBJECT

public:
    BookmarkMenu(QMenu *menu, const QList<QAction *> &commands, const DisplayScript *script,
                 QObject *parent);

    void setBookmarks(const BookmarkList &list);

signals:
    void selected(const Bookmark &bm);

private:
    void showBookmarks();

    QMenu *menu;
    QList<QAction *> commands;
    const DisplayScript *script;
    // What the browser last reported, as stored, to be shown again in another script.
    BookmarkList bookmarks;
};
