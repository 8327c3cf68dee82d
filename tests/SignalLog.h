#pragma once

#include "reader/BookmarkList.h"

#include <QList>
#include <QObject>
#include <QStringList>

class LumoWidget;
class QComboBox;

// Every signal of one browser in the order it came, as "name(arguments)", so that a test
// can compare what one operation reported, and in which order, in a single line.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    explicit SignalLog(LumoWidget *widget);

    // Logs a list's own signals too, as "poet.activated(2)", in the same order.
    void addList(QComboBox *box);

    QStringList entries;
    // The lists that bookmarkChanged carried, in order.
    QList<BookmarkList> bookmarkLists;
    // What bookmarkAdded carried, as "text,added" or "text,already", in order; with the
    // number of lists announced before it as "@N".
    QStringList additions;

    void clear();
    // Hands the entries over and starts afresh.
    QStringList take();
    // The entries of one signal only.
    QStringList of(const QString &signal) const;
    // The argument of the last emission of a signal, or "none".
    QString last(const QString &signal) const;
};
