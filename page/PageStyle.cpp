#include "page/PageStyle.h"

#include <QFontDatabase>
#include <QStringList>

QString PageStyle::serifFamily(bool simplified, const QString &fallback)
{
    const QString family =
        simplified ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Serif CJK TC");
    return QFontDatabase::families().contains(family) ? family : fallback;
}
