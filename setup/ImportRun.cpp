/*
 * Starts the importer through ToolProcess and sorts its lines as they arrive: those that parse()
 * accepts go out as progress, the rest gather in said.
 */
#include "setup/ImportRun.h"

#include <QRegularExpression>

ImportRun::ImportRun(QObject *parent) : QObject(parent)
{
    connect(&tool, &ToolProcess::lineRead, this, [this](const QString &line) {
        if (const std::optional<Step> step = parse(line))
            emit progress(*step);
        else
            said += line + QLatin1Char('\n');
    });
    connect(&tool, &ToolProcess::finished, this, &ImportRun::finished);
}

void ImportRun::start(const QString &importer, const QString &packageFolder)
{
    // Otherwise the text of an earlier run would stay in front of this one's.
    said.clear();
    tool.start(importer, {QStringLiteral("--progress-lines"), packageFolder});
}

void ImportRun::startRebuild(const QString &importer)
{
    said.clear();
    tool.start(importer, {QStringLiteral("--progress-lines"), QStringLiteral("--rebuild-search")});
}

std::optional<ImportRun::Step> ImportRun::parse(const QString &line)
{
    // "progress 2 50 200 Writing" gives stage 2, 50 of 200; the name may contain spaces or be
    // empty.
    static const QRegularExpression form(QStringLiteral("^progress (\\d+) (\\d+) (\\d+) ?(.*)$"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    Step step;
    // Digits too large for the type convert to 0.
    step.stage = m.captured(1).toInt();
    step.done = m.captured(2).toLongLong();
    step.total = m.captured(3).toLongLong();
    step.name = m.captured(4);
    return step;
}
