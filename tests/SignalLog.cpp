/*
 * Records signals as text so that a test can compare what was emitted and in which order. The
 * constructor connects the widget's signals and its reader core's, addList() adds those of a combo
 * box, and these write into entries in the form name(arguments). take() hands the entries over and
 * starts afresh, while of() and last() look through them without removing any. Added bookmarks go
 * to a list apart.
 */
#include "tests/SignalLog.h"

#include "browser/LumoWidget.h"

#include <QComboBox>

// The log is a child of the widget and is deleted with it.
SignalLog::SignalLog(LumoWidget *w) : QObject(w)
{
    // The slots below copy this lambda, and with it the pointer to the log. Giving the log as the
    // connection's context ends the connections when it is destroyed.
    auto put = [this](const char *name, const QString &args) {
        entries << QStringLiteral("%1(%2)").arg(QLatin1String(name), args);
    };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };

    connect(w, &LumoWidget::poemCount, this, [=](int n) { put("poemCount", QString::number(n)); });
    connect(w, &LumoWidget::poetCount, this, [=](const QString &poet, int n) {
        put("poetCount", poet + QLatin1Char(',') + QString::number(n));
    });
    connect(w, &LumoWidget::poemIndex, this, [=](int n) { put("poemIndex", QString::number(n)); });
    connect(w, &LumoWidget::historyPrevEnabled, this,
            [=](bool b) { put("historyPrevEnabled", flag(b)); });
    connect(w, &LumoWidget::historyNextEnabled, this,
            [=](bool b) { put("historyNextEnabled", flag(b)); });
    connect(w, &LumoWidget::recordFirstEnabled, this,
            [=](bool b) { put("recordFirstEnabled", flag(b)); });
    connect(w, &LumoWidget::recordPrevEnabled, this,
            [=](bool b) { put("recordPrevEnabled", flag(b)); });
    connect(w, &LumoWidget::recordNextEnabled, this,
            [=](bool b) { put("recordNextEnabled", flag(b)); });
    connect(w, &LumoWidget::recordLastEnabled, this,
            [=](bool b) { put("recordLastEnabled", flag(b)); });
    connect(w, &LumoWidget::bookmarkChanged, this, [=](const BookmarkList &list) {
        // The list is stored before anything else, as its count is the position that the
        // bookmarkAdded slot notes.
        bookmarkLists << list;
        put("bookmarkChanged", QString::number(list.size()));
    });
    // Apart from entries, whose order the tests of the other signals compare.
    // The core's own reports, which the widget does not forward.
    ReaderCore *core = w->reader();
    // Without a reader core only the widget's own signals are logged.
    if (!core)
        return;
    // The number after @ is how many bookmarkChanged signals came before: a new bookmark with the
    // text A, reported after the first of them, gives "A,added@1". This shows the order of the two
    // signals without an entry of its own.
    connect(core, &ReaderCore::bookmarkAdded, this, [=](const Bookmark &bm, bool already) {
        additions << QStringLiteral("%1,%2@%3")
                         .arg(bm.text,
                              already ? QStringLiteral("already") : QStringLiteral("added"))
                         .arg(bookmarkLists.size());
    });
    connect(core, &ReaderCore::databaseError, this,
            [=](const QString &message) { put("databaseError", message); });
}

void SignalLog::addList(QComboBox *box)
{
    // Read once, so the box needs its object name before it is added. Its entries look like
    // "name.activated(3)", and of() finds them by "name.activated", not by "activated".
    const QString name = box->objectName();
    auto put = [this, name](const char *signal, const QString &args) {
        entries << QStringLiteral("%1.%2(%3)").arg(name, QLatin1String(signal), args);
    };
    connect(box, &QComboBox::currentIndexChanged, this,
            [=](int i) { put("currentIndexChanged", QString::number(i)); });
    connect(box, &QComboBox::activated, this, [=](int i) { put("activated", QString::number(i)); });
    connect(box, &QComboBox::textActivated, this,
            [=](const QString &t) { put("textActivated", t); });
}

void SignalLog::clear()
{
    entries.clear();
    bookmarkLists.clear();
    additions.clear();
}

QStringList SignalLog::take()
{
    // Copied before clear() empties it. The bookmark lists and additions are dropped as well, so
    // read those before calling take().
    const QStringList taken = entries;
    clear();
    return taken;
}

QStringList SignalLog::of(const QString &signal) const
{
    QStringList found;
    // The bracket makes the whole name match: "poem" finds neither poemCount nor poemIndex.
    const QString prefix = signal + QLatin1Char('(');
    for (const QString &e : entries) {
        if (e.startsWith(prefix))
            found << e;
    }
    return found;
}

QString SignalLog::last(const QString &signal) const
{
    const QStringList found = of(signal);
    if (found.isEmpty())
        return QStringLiteral("none");
    const QString &e = found.last();
    // Cuts off the name and both brackets: for "poemCount(12)" the name has 9 characters of 13, so
    // 2 are taken from position 10, giving "12".
    return e.mid(signal.size() + 1, e.size() - signal.size() - 2);
}
