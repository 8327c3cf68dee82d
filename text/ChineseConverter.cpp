#include "text/ChineseConverter.h"

#include <opencc.h>

#include <QByteArray>

ChineseConverter::ChineseConverter(Direction direction) : way(direction)
{
    opencc_t h = opencc_open(direction == ToTraditional ? "s2t.json" : "t2s.json");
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
