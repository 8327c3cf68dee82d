#include "text/ChineseConverter.h"

#include "text/OpenCCCheck.h"

#include <opencc.h>
#include <opencc/Exception.hpp>

#include <QByteArray>
#include <QStringList>

#include <exception>

ChineseConverter::ChineseConverter(Direction direction, const QString &dataFolder)
{
    QString config =
        direction == ToTraditional ? QStringLiteral("s2t.json") : QStringLiteral("t2s.json");
    // A configuration given by its path finds its dictionaries beside it.
    if (!dataFolder.isEmpty())
        config = dataFolder + QLatin1Char('/') + config;
    // A damaged dictionary can crash OpenCC where no catch helps: none is opened here
    // before a child process has loaded it.
    const QString checked = OpenCCCheck::failure(dataFolder, config.section(QLatin1Char('/'), -1));
    if (!checked.isEmpty()) {
        message = checked;
        return;
    }
    // OpenCC reports a missing file itself, but a damaged dictionary throws OpenCC's own
    // exception or that of the library that reads it (marisa), which would end the program.
    try {
        opencc_t h = opencc_open(config.toUtf8().constData());
        if (h == reinterpret_cast<opencc_t>(-1)) {
            message = QString::fromUtf8(opencc_error());
            return;
        }
        handle = h;
    } catch (const opencc::Exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("OpenCC failed while loading %1").arg(config);
    }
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
    return handle != nullptr && !failed;
}

QString ChineseConverter::convert(const QString &text) const
{
    if (!isValid() || text.isEmpty())
        return text;
    // OpenCC reads its input as a C string, so a NUL would end the text there: the
    // pieces between NULs go one by one, and the NULs stay.
    if (text.contains(QChar(0))) {
        QStringList pieces = text.split(QChar(0));
        for (QString &piece : pieces)
            piece = convertPiece(piece);
        return pieces.join(QChar(0));
    }
    return convertPiece(text);
}

QString ChineseConverter::convertPiece(const QString &text) const
{
    if (text.isEmpty() || failed)
        return text;
    const QByteArray in = text.toUtf8();
    char *out = nullptr;
    try {
        out = opencc_convert_utf8(static_cast<opencc_t>(handle), in.constData(),
                                  static_cast<size_t>(in.size()));
    } catch (const opencc::Exception &e) {
        failed = true;
        message = QString::fromUtf8(e.what());
        return text;
    } catch (const std::exception &e) {
        failed = true;
        message = QString::fromLocal8Bit(e.what());
        return text;
    } catch (...) {
        failed = true;
        message = QStringLiteral("OpenCC failed while converting");
        return text;
    }
    if (!out)
        return text;
    QString result = QString::fromUtf8(out);
    opencc_convert_utf8_free(out);
    return result;
}
