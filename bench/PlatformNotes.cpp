/*
 * Puts a filter in front of the current Qt message handler that drops three exact texts and hands
 * the rest on.
 */
#include "bench/PlatformNotes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

QtMessageHandler passOn = nullptr;

void withoutPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QStringList notes{QStringLiteral("This plugin does not support propagateSizeHints()"),
                                   QStringLiteral("This plugin does not support raise()"),
                                   QStringLiteral("This plugin does not support grabbing the keyboard")};
    // Whole strings are compared, so a note with even one extra character still gets through.
    if (notes.contains(message))
        return;
    passOn(type, context, message);
}

} // namespace

void PlatformNotes::silence()
{
    passOn = qInstallMessageHandler(withoutPlatformNotes);
}
