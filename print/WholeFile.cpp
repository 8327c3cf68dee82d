#include "print/WholeFile.h"

#include <QSaveFile>

QString WholeFile::write(const QString &fileName, const QByteArray &bytes)
{
    // Unbuffered, because Qt 6.4's commit() overlooks a write that failed in the flush of
    // its buffer (a full disk) and renames the short file over the old one; unbuffered,
    // every failed write is the file's own error, which it heeds.
    QSaveFile file(fileName);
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
