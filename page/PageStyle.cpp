#include "page/PageStyle.h"

#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QStringList>

#include <algorithm>

QString PageStyle::serifFamily(bool simplified, const QString &fallback)
{
    const QString family =
        simplified ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Serif CJK TC");
    if (!QFontDatabase::families().contains(family))
        return fallback;
    // Opening a face of the 30 MB collection takes a fifth of a second, and Qt lets it go
    // with the last font that uses it: each serif is kept open once it has been asked for,
    // so that a page made again (the window's browser after an import) does not open it anew.
    static QHash<QString, QRawFont> open;
    if (!open.contains(family))
        open.insert(family, QRawFont::fromFont(QFont(family)));
    return family;
}

QFont PageStyle::scaled(const QFont &font, double scale)
{
    QFont f = font;
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * scale);
    else
        f.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
    return f;
}
