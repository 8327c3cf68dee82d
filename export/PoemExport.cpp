#include "export/PoemExport.h"

#include "print/WholeFile.h"

#include <QStringEncoder>

QString PoemExport::compose(const QString &poem, const QString &memo, const QString &biography)
{
    QString text = poem + QLatin1Char('\n') + memo + QLatin1Char('\n') + biography;
    // A forced line break inside a paragraph is a line separator in the plain text.
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return text;
}

QString PoemExport::write(const QString &fileName, const QString &text)
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return tr("没有 GB18030 编码器");
    const QByteArray bytes = encoder.encode(text);
    return WholeFile::write(fileName, bytes);
}
