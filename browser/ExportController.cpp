/*
 * Sends a poem, a draft or concordance data out to a text, PDF or CSV file, and a poem to a
 * printer. The saves share one path: askName() returns a confirmed name or an empty one, a writer
 * returns an error text that is empty on success, and written() either shows that error or
 * remembers the folder. The signals for a finished save are emitted only after written() returns
 * true. The draft exports swap dialogParent while they run, so that the shared dialogs open over
 * another widget.
 */
#include "browser/ExportController.h"

#include "browser/HandoutDialog.h"
#include "browser/PoemView.h"
#include "concordance/Concordance.h"
#include "concordance/ConcordanceCsv.h"
#include "export/ExportName.h"
#include "export/PoemExport.h"
#include "page/DrawnText.h"
#include "print/PdfFile.h"
#include "print/PoemSheets.h"
#include "print/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

// The widget is kept only as the place for dialogs. It is not passed on to QObject, so this
// constructor gives the controller no owner.
ExportController::ExportController(PoemView *poemView, QWidget *parent)
    : view(poemView), dialogParent(parent)
{
}

QString ExportController::exportText() const
{
    return view ? view->exportText() : QString();
}

bool ExportController::confirmOverwrite()
{
    // A static method has no dialogParent to use, so the box has no parent. The buttons are added
    // by hand to carry their own texts, hence NoButton here.
    QMessageBox ask(QMessageBox::Warning, tr("Lumo Qt版"), tr("这个文件已经存在，覆盖它？"),
                    QMessageBox::NoButton, nullptr);
    QPushButton *yes = ask.addButton(tr("确定"), QMessageBox::AcceptRole);
    QPushButton *no = ask.addButton(tr("取消"), QMessageBox::RejectRole);
    ask.setDefaultButton(yes);
    // Escape, or closing the box, counts as this button, so the file is replaced only on an
    // explicit yes.
    ask.setEscapeButton(no);
    ask.exec();
    return ask.clickedButton() == yes;
}

QStringList ExportController::textFilters()
{
    // The order matters: educe() and exportDraft() compare the chosen filter with at(1) to decide
    // on UTF-8.
    return {tr("文本文件 (*.txt)"), tr("讲义文本 UTF-8 (*.txt)")};
}

QString ExportController::askName(const QString &caption, const QString &proposed,
                                  const QStringList &filters, QString *filterChosen)
{
    QFileDialog dialog(dialogParent, caption);
    // A save dialog takes a new name in every file chooser; the overwrite question below
    // is the only one asked.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only offered: no suffix is added to the name the reader types.
    dialog.setNameFilters(filters);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(ExportName::startFolder(lastFolder));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when the selection is empty, where at(0) would be out of
    // range.
    const QString fileName = dialog.selectedFiles().value(0);
    if (filterChosen)
        *filterChosen = dialog.selectedNameFilter();
    // The question comes up only for a name that exists. Declining it ends the whole save with an
    // empty name; the dialog is not opened again.
    if (fileName.isEmpty() || (QFile::exists(fileName) && !confirmOverwrite()))
        return QString();
    return fileName;
}

bool ExportController::written(const QString &fileName, const QString &error)
{
    // Takes a writer's result directly. For "/a/b/x.pdf" with an empty error the next dialog
    // starts in "/a/b"; with an error the remembered folder stays as it was.
    if (!error.isEmpty()) {
        QMessageBox::warning(
            dialogParent, tr("Lumo Qt版"),
            tr("无法写入文件 %1：\n%2").arg(QDir::toNativeSeparators(fileName), error));
        return false;
    }
    lastFolder = QFileInfo(fileName).absolutePath();
    return true;
}

void ExportController::educe()
{
    if (!view)
        return;
    // Taken before the dialog opens: the panes as they stand when asked.
    const QString text = exportText();
    // Both texts are prepared because the filter, which decides between them, is known only once
    // the dialog has closed. Of the handout options only the reader's note counts here.
    const QString handout = view->handoutText(handoutOptions.readerNote);
    QString filter;
    const QString fileName = askName(tr("Lumo Qt版"), ExportName::suggest(view->title()),
                                     textFilters() << tr("所有文件 (*)"), &filter);
    if (fileName.isEmpty())
        return;
    // Any filter other than the second, "所有文件" included, takes the first format.
    const QString error = filter == textFilters().at(1) ? PoemExport::writeUtf8(fileName, handout)
                                                        : PoemExport::write(fileName, text);
    if (written(fileName, error))
        emit exported(fileName);
}

void ExportController::exportPdf()
{
    // An accepted handout dialog has already updated handoutOptions, so the choices are kept even
    // when the save dialog after it is cancelled.
    if (!view || !HandoutDialog::ask(handoutOptions, tr("导出为 PDF"), dialogParent))
        return;
    const QString fileName =
        askName(tr("导出为 PDF"), ExportName::suggest(view->title(), QStringLiteral("pdf")),
                {tr("PDF 文件 (*.pdf)")});
    // The write runs first, as its result is the argument of written(). An empty name stops before
    // either.
    if (!fileName.isEmpty()
        && written(fileName, PdfFile::write(fileName, view->sheets(handoutOptions))))
        emit exported(fileName);
}

void ExportController::printPoem()
{
    if (!view || !HandoutDialog::ask(handoutOptions, tr("打印"), dialogParent))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(view->title());
    QPrintDialog dialog(&printer, dialogParent);
    dialog.setWindowTitle(tr("打印"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printed to a PDF file, Qt's own writer: written beside the file and put in place whole,
    // its text map mended as the export's is.
    const bool toPdf =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // Read before setOutputFileName() below changes it: this is the reader's file, while `printed`
    // is the one painted into.
    const QString fileName = printer.outputFileName();
    QString printed;
    if (toPdf) {
        printed = PdfFile::printTarget(fileName);
        // No file could be prepared, so nothing is painted; written() is used here just to show
        // the reason.
        if (printed.isEmpty()) {
            written(fileName, tr("无法在文件夹中写入新文件"));
            return;
        }
        printer.setOutputFileName(printed);
    }
    DrawnText drawn;
    // A result of zero or less is treated as failure. The drawn text is collected only for a PDF,
    // where mendFile() needs it; a real printer gets a null pointer.
    if (PoemSheets::paint(&printer, view->sheets(handoutOptions), toPdf ? &drawn : nullptr) <= 0) {
        if (toPdf)
            QFile::remove(printed);
        QMessageBox::warning(dialogParent, tr("Lumo Qt版"), tr("无法打印：打印机没有接受任务"));
        return;
    }
    // Moves from the painted file to the reader's name. written() reports a failure here, or
    // remembers the folder.
    if (toPdf)
        written(fileName, PdfFile::mendFile(printed, fileName, drawn));
}

void ExportController::saveRows(Concordance &concordance)
{
    // The lambda may hold the concordance by reference because saveCsv() calls it before returning
    // and does not keep it.
    saveCsv(tr("保存用例"), tr("%1用例").arg(concordance.word()),
            [&concordance] { return ConcordanceCsv::rows(concordance.allRows()); });
}

void ExportController::saveCounts(const Concordance &concordance)
{
    saveCsv(tr("保存统计"), tr("%1统计").arg(concordance.word()),
            [&concordance] { return ConcordanceCsv::counts(concordance.counts()); });
}

void ExportController::exportDraft(const QString &title, const QString &text, QWidget *over)
{
    // askName() and written() both open their dialogs over dialogParent, so it is swapped rather
    // than passed along. The last line puts it back; a return added in between would leave later
    // dialogs tied to `over`.
    QWidget *const parent = dialogParent;
    if (over)
        dialogParent = over;
    QString filter;
    const QString fileName = askName(tr("导出草稿"), ExportName::suggest(title),
                                     textFilters() << tr("所有文件 (*)"), &filter);
    if (!fileName.isEmpty()) {
        // One composed text serves both formats, unlike educe(), where the format also decides the
        // content.
        const QString whole = PoemExport::composeHandout({title, {}, {}, text, {}, {}});
        const QString error = filter == textFilters().at(1) ? PoemExport::writeUtf8(fileName, whole)
                                                            : PoemExport::write(fileName, whole);
        if (written(fileName, error))
            emit exported(fileName);
    }
    dialogParent = parent;
}

void ExportController::exportDraftPdf(const PoemSheets::Poem &poem, QWidget *over)
{
    QWidget *const parent = dialogParent;
    if (over)
        dialogParent = over;
    const QString fileName =
        askName(tr("导出为 PDF"), ExportName::suggest(poem.title, QStringLiteral("pdf")),
                {tr("PDF 文件 (*.pdf)")});
    // The page comes ready from the caller, so no handout dialog is asked and handoutOptions plays
    // no part.
    if (!fileName.isEmpty() && written(fileName, PdfFile::write(fileName, poem)))
        emit exported(fileName);
    dialogParent = parent;
}

void ExportController::saveCsv(const QString &caption, const QString &proposed,
                               const std::function<QByteArray()> &bytes)
{
    const QString fileName = askName(caption, ExportName::suggest(proposed, QStringLiteral("csv")),
                                     {tr("CSV 文件 (*.csv)")});
    // bytes() is called only after the name test has passed, so a cancelled save builds nothing.
    if (!fileName.isEmpty() && written(fileName, WholeFile::write(fileName, bytes())))
        emit saved(fileName);
}
