#pragma once

#include "reader/Bookmark.h"

#include <QObject>
#include <QString>

class DbSettings;
class DisplayScript;
class QLabel;
class QStatusBar;

// The status bar's three labels, left to right the total, the running number and the
// poet's count, in the display script; its passing confirmations; and the message that
// the server did not answer, which goes once it does.
class StatusLabels : public QObject
{
    Q_OBJECT

public:
    // How long a confirmation stays in the status bar.
    static constexpr int messageTime = 10000;

    StatusLabels(QStatusBar *bar, const DisplayScript *script, QObject *parent);

    void poemCount(int count);
    void poetCount(const QString &poet, int count);
    void poemIndex(int index);
    void confirm(const QString &text);
    void exported(const QString &fileName);
    void bookmarkAdded(const Bookmark &bm, bool already);
    // Stays until the next message: a bookmark that was not saved must not go unnoticed.
    void databaseError(const QString &message);
    void databaseAnswered();
    // The status bar's tooltip: which server and which reader the settings name.
    static QString serverTip(const DbSettings &settings);

private:
    void showPoetCount();

    QStatusBar *bar;
    const DisplayScript *script;
    QLabel *poemCountLabel;
    QLabel *poemIndexLabel;
    QLabel *poetCountLabel;
    // What the browser last reported, as stored, to be shown again in another script.
    QString poetName;
    int poetTotal = 0;
    bool poetReported = false;
    // Whether the status bar says that the server did not answer.
    bool serverAwayShown = false;
};
