#include "text/ChineseConverter.h"

#include <opencc.h>

#include <QByteArray>

ChineseConverter::ChineseConverter(Direction direction, const QString &dataFolder)
{
    QString config =
        direction == ToTraditional ? QStringLiteral("s2t.json") : QStringLiteral("t2s.json");
    // A configuration given by its path finds its dictionaries beside it.
    if (!dataFolder.isEmpty())
        config = dataFolder + QLatin1Char('/') + config;
    opencc_t h = opencc_open(config.toUtf8().constData());
    if (h == reinterpret_cast<opencc_t>(-1)) {
        message = QString::fromUtf8(opencc_error());
        return;
    }
    handle = h;
}

ChineseConverter::~ChineseConverter()
{
    if (handle)
        opencc_close(static_cast<opencc_t>(handle));
}

QString ChineseConverter::defaultDataFolder()
{
    return qEnvironmentVariable("LUMO_OPENCC_DATA");
}

bool ChineseConverter::isValid() const
{
    return handle != nullptr;
}

QString ChineseConverter::convert(const QString &text) const
{
    if (!handle || text.isEmpty())
        return text;
    const QByteArray in = text.toUtf8();
    char *out = opencc_convert_utf8(static_cast<opencc_t>(handle), in.constData(),
                                    static_cast<size_t>(in.size()));
    if (!out)
        return text;
    QString result = QString::fromUtf8(out);
    opencc_convert_utf8_free(out);
    return result;
}
