/*
 * Starts a shell that sleeps, touches a mark file, then runs the command; destruction kills that
 * shell.
 */
#include "tests/Rescue.h"

#include <QFile>

Rescue::Rescue(int seconds, const QString &shellCommand)
{
    // The path after the script becomes its $0.
    process.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("sleep %1; touch \"$0\"; %2").arg(seconds).arg(shellCommand),
                   dir.filePath(QStringLiteral("acted"))});
    process.waitForStarted();
}

Rescue::~Rescue()
{
    process.kill();
    process.waitForFinished();
}

bool Rescue::acted() const
{
    return QFile::exists(dir.filePath(QStringLiteral("acted")));
}
