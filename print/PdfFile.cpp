/*
 * Makes a poem's PDF in memory, has PdfTextMap replace its text maps, and passes the finished
 * bytes to WholeFile. Since the bytes are complete before anything is written, a failure in making
 * them leaves the target untouched.
 */
#include "print/PdfFile.h"

#include "page/DrawnText.h"
#include "print/PdfTextMap.h"
#include "print/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>

QByteArray PdfFile::make(const PoemSheets::Poem &poem)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    DrawnText drawn;
    {
        // The writer completes the PDF when it is destroyed, so the inner scope must close before
        // the buffer is read for mending.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setTitle(poem.title);
        writer.setCreator(QStringLiteral("Lumo"));
        if (PoemSheets::paint(&writer, poem, &drawn) == 0)
            return {};
    }
    return PdfTextMap::mend(buffer.data(), drawn);
}

QString PdfFile::write(const QString &fileName, const PoemSheets::Poem &poem)
{
    const QByteArray pdf = make(poem);
    if (pdf.isEmpty())
        return tr("无法生成 PDF");
    return WholeFile::write(fileName, pdf);
}

QString PdfFile::mendFile(const QString &fileName, const DrawnText &drawn)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray pdf = file.readAll();
    file.close();
    const QByteArray mended = PdfTextMap::mend(pdf, drawn);
    // Bytes that come back unchanged mean there was nothing to replace, so the file is not
    // rewritten and this counts as success.
    return mended == pdf ? QString() : WholeFile::write(fileName, mended);
}
