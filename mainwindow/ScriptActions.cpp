/*
 * Offers the display scripts as an exclusive group of checkable actions and keeps the mark on the
 * script DisplayScript has in force. A choice goes to DisplayScript::setScript first; a refusal,
 * like the changed signal, leads to showScript, which places the mark. The constructor does not
 * call checkScripts, so all choices start enabled until it is called.
 */
#include "mainwindow/ScriptActions.h"

#include <QAction>
#include <QActionGroup>

ScriptActions::ScriptActions(DisplayScript *displayScript, QObject *parent)
    : QObject(parent), display(displayScript), scriptGroup(new QActionGroup(this))
{
    scriptGroup->setExclusive(true);
    storedScriptAction = newScriptAction(tr("原文"), tr("按诗库原文显示"), DisplayScript::Stored);
    simplifiedScriptAction =
        newScriptAction(tr("简体"), tr("以简体字显示"), DisplayScript::Simplified);
    traditionalScriptAction =
        newScriptAction(tr("繁體"), tr("以繁體字顯示"), DisplayScript::Traditional);
    // The three actions must exist by now, as showScript dereferences one of them.
    showScript(display->script());
    connect(display, &DisplayScript::changed, this, &ScriptActions::showScript);
}

QList<QAction *> ScriptActions::actions() const
{
    return scriptGroup->actions();
}

QAction *ScriptActions::newScriptAction(const QString &text, const QString &description,
                                        DisplayScript::Script script)
{
    // An action made with a group as its parent joins that group, so actions() lists them in the
    // order made: 原文, 简体, 繁體.
    auto *action = new QAction(text, scriptGroup);
    action->setCheckable(true);
    action->setStatusTip(description);
    connect(action, &QAction::triggered, this, [this, script] {
        // Refused when its conversion cannot be loaded: the mark goes back.
        if (!display->setScript(script))
            showScript(display->script());
    });
    return action;
}

void ScriptActions::checkScripts()
{
    // 原文 is left out of the check, so it stays enabled whatever fails to load.
    for (QAction *action : {simplifiedScriptAction, traditionalScriptAction}) {
        const auto script = action == simplifiedScriptAction ? DisplayScript::Simplified
                                                             : DisplayScript::Traditional;
        const bool available = display->isAvailable(script);
        action->setEnabled(available);
        action->setToolTip(
            available
                ? QString()
                : tr("OpenCC 的转换数据无法载入：%1").arg(display->unavailableReason(script)));
    }
}

void ScriptActions::showScript(DisplayScript::Script script)
{
    QAction *chosen = script == DisplayScript::Simplified ? simplifiedScriptAction
        : script == DisplayScript::Traditional            ? traditionalScriptAction
                                                          : storedScriptAction;
    // setChecked emits toggled but not triggered, so following a change of script does not call
    // setScript again.
    chosen->setChecked(true);
}
