/*
 * Makes a poem's PDF in memory and puts it on disk, or finishes one that a printer wrote. When
 * printing, printTarget() names the file, the printer fills it and mendFile() puts it in place.
 * Both ways pass the bytes and the record of drawn text through PdfTextMap::mend before
 * WholeFile::write.
 */
#include "print/PdfFile.h"

#include "page/DrawnText.h"
#include "print/PdfTextMap.h"
#include "print/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryFile>

QByteArray PdfFile::make(const PoemSheets::Poem &poem)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    DrawnText drawn;
    {
        // The inner scope ends the writer before the buffer is read, and the buffer, declared
        // outside it, outlives the writer.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        // Sets fineness, not size: PoemSheets lays out in 1/96 inch and scales by the device's
        // resolution, here 300 / 96 = 3.125.
        writer.setResolution(300);
        writer.setTitle(poem.title);
        writer.setCreator(QStringLiteral("Lumo"));
        // No sheets means the painter could not start; the empty result is what write() reports as
        // an error.
        if (PoemSheets::paint(&writer, poem, &drawn) == 0)
            return {};
    }
    return PdfTextMap::mend(buffer.data(), drawn);
}

QString PdfFile::write(const QString &fileName, const PoemSheets::Poem &poem)
{
    // The PDF is complete in memory before fileName is touched.
    const QByteArray pdf = make(poem);
    if (pdf.isEmpty())
        return tr("无法生成 PDF");
    return WholeFile::write(fileName, pdf);
}

QString PdfFile::printTarget(const QString &fileName)
{
    const QFileInfo target(fileName);
    // Hidden, and with the suffix by which the printer keeps to PDF.
    for (const QString &folder : {target.absolutePath(), QDir::tempPath()}) {
        QTemporaryFile file(folder + QStringLiteral("/.") + target.completeBaseName()
                            + QStringLiteral(".XXXXXX.pdf"));
        // The QTemporaryFile object goes out of scope on return and would delete the file with it.
        // The file has to stay, empty, to hold its name for the printer until mendFile() removes
        // it.
        file.setAutoRemove(false);
        if (file.open())
            return file.fileName();
    }
    return QString();
}

QString PdfFile::mendFile(const QString &printed, const QString &fileName, const DrawnText &drawn)
{
    QFile file(printed);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray pdf = file.readAll();
    file.close();
    // The bytes are in memory by now, so the printed file goes whether or not the check below
    // passes.
    file.remove();
    // Qt's writer ends every PDF it finishes with the end-of-file mark; a write that failed
    // on the way leaves the file without it.
    if (!pdf.trimmed().endsWith("%%EOF"))
        return tr("打印的文件不完整（磁盘可能已满），原有文件未改动");
    return WholeFile::write(fileName, PdfTextMap::mend(pdf, drawn));
}
