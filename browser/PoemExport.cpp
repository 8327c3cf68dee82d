#include "browser/PoemExport.h"

#include <QSaveFile>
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
    return writeBytes(fileName, encoder.encode(text));
}

QString PoemExport::writeBytes(const QString &fileName, const QByteArray &bytes)
{
    // Written beside the old file and renamed over it: an existing file is replaced whole
    // or left as it was. Unbuffered, because Qt 6.4's commit() overlooks a write that
    // failed in the flush of its buffer (a full disk) and renames the short file over the
    // old one; unbuffered, every failed write is the file's own error, which it heeds.
    QSaveFile file(fileName);
    // A folder that takes no new file may still hold a file that may be written: that one
    // is overwritten in place, the one case where a failure can leave it cut short (still
    // reported).
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // A write cut short (a full disk) says nothing of why; the next one, of the rest, fails
    // with the system's reason.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += n;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
