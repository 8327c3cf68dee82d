#include "mainwindow/BookmarkMenu.h"

#include "text/DisplayScript.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QStringList>

BookmarkMenu::BookmarkMenu(QMenu *bookmarkMenu, const QList<QAction *> &bookmarkCommands,
                           const DisplayScript *displayScript, QObject *parent)
    : QObject(parent), menu(bookmarkMenu), commands(bookmarkCommands), script(displayScript)
{
    // However many bookmarks there are, one column that scrolls (by mouse wheel, the
    // arrows at its ends and the keys), not columns across the whole screen.
    menu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    menu->setToolTipsVisible(true);
    menu->addActions(commands);
    menu->addSeparator();
    connect(script, &DisplayScript::changed, this, &BookmarkMenu::showBookmarks);
}

void BookmarkMenu::setBookmarks(const BookmarkList &list)
{
    bookmarks = list;
    showBookmarks();
}

void BookmarkMenu::showBookmarks()
{
    // Later, not at once: the entry being triggered may be among them.
    const QList<QAction *> old = menu->actions();
    for (QAction *action : old) {
        menu->removeAction(action);
        if (action->parent() == menu)
            action->deleteLater();
    }

    menu->addActions(commands);
    menu->addSeparator();

    QStringList texts;
    for (const Bookmark &bm : std::as_const(bookmarks)) {
        // A repeated title with its first clause, as the lists show it; only drawn.
        texts << (bm.opening.isEmpty() ? bm.text : tr("%1（%2）").arg(bm.text, bm.opening));
    }
    texts = script->show(texts);
    // A title can run to 250 characters: an entry shows at most about forty, and the
    // whole text as its tool tip, so that the column stays narrow.
    const QFontMetrics metrics(menu->font());
    const int widest = metrics.horizontalAdvance(QChar(0x5B57)) * 40;
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        const Bookmark bm = bookmarks.at(i);
        // The text is only shown; the entry's identity is its data (the bookmark as
        // stored), so "&" is doubled to appear as itself instead of as a mnemonic mark.
        QString text = metrics.elidedText(texts.at(i), Qt::ElideRight, widest);
        const bool cut = text != texts.at(i);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = menu->addAction(text);
        if (cut)
            entry->setToolTip(texts.at(i));
        entry->setData(QVariant::fromValue(bm));
        connect(entry, &QAction::triggered, this, [this, bm] { emit selected(bm); });
    }
}
