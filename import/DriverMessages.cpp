/*
 * Puts a filter in front of Qt's message handler: a message that isNoise() recognizes is dropped,
 * and any other goes on to the handler kept in previous, if there is one.
 */
#include "import/DriverMessages.h"

#include <QtGlobal>

namespace {

QtMessageHandler previous = nullptr;

void filtered(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (DriverMessages::isNoise(message))
        return;
    if (previous)
        previous(type, context, message);
}

} // namespace

void DriverMessages::install()
{
    const QtMessageHandler before = qInstallMessageHandler(filtered);
    // Installed twice, it would call itself.
    if (before != filtered)
        previous = before;
}

bool DriverMessages::isNoise(const QString &message)
{
    return message.startsWith(
        QLatin1String("QMYSQLResult::cleanup: unable to free statement handle"));
}
