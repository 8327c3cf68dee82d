/*
 * Appends prepare, say and stop calls to the caller's list, which must outlive the engine.
 */
#include "tests/LoggedEngine.h"

LoggedEngine::LoggedEngine(QStringList *into) : log(into) { }

QString LoggedEngine::prepare()
{
    *log << QStringLiteral("prepare");
    return atPrepare;
}

void LoggedEngine::say(const QString &text)
{
    *log << QStringLiteral("say(%1)").arg(text);
}

void LoggedEngine::stop()
{
    *log << QStringLiteral("stop");
}
