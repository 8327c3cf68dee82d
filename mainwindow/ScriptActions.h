#pragma once

#include "text/DisplayScript.h"

#include <QList>
#include <QObject>

class QAction;
class QActionGroup;

// 原文, 简体, 繁體: the display script as three exclusive choices that follow the script
// in force. A script whose conversion cannot be loaded is refused and says why.
class ScriptActions : public QObject
{
    Q_OBJECT

public:
    ScriptActions(DisplayScript *display, QObject *parent);

    QList<QAction *> actions() const;
    // Disables a script whose conversion cannot be loaded, with the reason as its tip.
    void checkScripts();

private:
    QAction *newScriptAction(const QString &text, const QString &description,
                             DisplayScript::Script script);
    void showScript(DisplayScript::Script script);

    DisplayScript *display;
    QActionGroup *scriptGroup;
    QAction *storedScriptAction;
    QAction *simplifiedScriptAction;
    QAction *traditionalScriptAction;
};
