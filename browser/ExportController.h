#pragma once

#include "print/HandoutOptions.h"
#include "print/PoemSheets.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Concordance;
class PoemView;
class QWidget;

// The one way out to a file or a printer: the text export (导出, as 文本文件 or 讲义文本),
// 导出为 PDF… and 打印, each of these two after the handout's choices (HandoutDialog), and
// the concordance's two CSV saves. Every save proposes a name made from what it saves
// (ExportName) in the folder last written to, asks the one overwrite question itself
// (its save dialog asks none), writes the file whole or keeps the old one (WholeFile), and
// on failure says the one text with the reason.
class ExportController : public QObject
{
    Q_OBJECT

public:
    // The dialogs open over `dialogParent`; `view` is null without a database, and then
    // nothing of the poem goes out.
    ExportController(PoemView *view, QWidget *dialogParent);

    // The folder the save dialogs open in: the one last written to, kept by the window
    // across restarts; empty at first (the documents folder).
    QString folder() const { return lastFolder; }
    void setFolder(const QString &folder) { lastFolder = folder; }

    // What the text export writes; empty without a database.
    QString exportText() const;

    // What the last handout held, kept by the window across restarts.
    HandoutOptions handout() const { return handoutOptions; }
    void setHandout(const HandoutOptions &options) { handoutOptions = options; }
    // The text export's choices in its save dialog: the first writes GB18030, the second
    // the handout's text in UTF-8.
    static QStringList textFilters();

    // The question asked before an existing file is replaced; true to replace it.
    static bool confirmOverwrite();

public slots:
    // The three panes as a GB18030 text file, or the handout's text in UTF-8.
    void educe();
    // The page as shown, with what the handout holds, on paper or as a PDF.
    void printPoem();
    void exportPdf();
    // Every row of the concordance, or its counts, as a CSV file.
    void saveRows(Concordance &concordance);
    void saveCounts(const Concordance &concordance);
    // A text of the writing desk with its title, as the text export's two files write a
    // poem's (GB18030, or UTF-8); its page, with the marks as shown, as a PDF. The dialogs
    // open over `over` (the desk) when it is given.
    void exportDraft(const QString &title, const QString &text, QWidget *over = nullptr);
    void exportDraftPdf(const PoemSheets::Poem &poem, QWidget *over = nullptr);

signals:
    // The text or the PDF was written to this file.
    void exported(const QString &fileName);
    // A CSV was written to this file.
    void saved(const QString &fileName);

private:
    // The file name chosen in a save dialog and confirmed; empty when the reader gave none
    // or declined to replace the file.
    QString askName(const QString &caption, const QString &proposed, const QStringList &filters,
                    QString *filterChosen = nullptr);
    // After a write: true when `error` is empty, which makes the file's folder the next
    // start; else the failure is said.
    bool written(const QString &fileName, const QString &error);
    // The bytes are made once a name is chosen: all the rows can take a while.
    void saveCsv(const QString &caption, const QString &proposed,
                 const std::function<QByteArray()> &bytes);

    PoemView *view;
    QWidget *dialogParent;
    QString lastFolder;
    HandoutOptions handoutOptions;
};
