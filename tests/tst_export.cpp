// Export of the three panes to a GB18030 text file, of the handout's text in UTF-8, and the
// handout's choices before a PDF or a print.
#include "app/connectdatabase.h"
#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "concordance/Concordance.h"
#include "export/PoemExport.h"
#include "tests/FileSizeLimit.h"
#include "tests/Fixture.h"
#include "tests/ModalAnswer.h"
#include "tests/SignalLog.h"
#include "tests/TestDb.h"
#include "tests/TestFiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Runs the exports through the reader's real widget and dialogs and checks the files they leave,
// mostly byte for byte. The dialogs block their caller, so a ModalAnswer is set up first; its
// callback notes what was asked and answers while the export call is still running, and the
// results are compared after that call has returned. The database is reset before each test or
// data row, but the temporary folder lasts for the whole run, so the files in it carry names of
// their own, often made from the row's tag.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exportText_data();
    void exportText();
    void shownPoem();
    void educe_data();
    void educe();
    void saveDialogProposes();
    void everySave_data();
    void everySave();
    void handoutText();
    void handoutChoices();

private:
    std::unique_ptr<TestDb> db;
    // Shared by all tests and never emptied between them: a file of the same name left by an
    // earlier case would bring up an overwrite question that the later one does not expect.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestExport::initTestCase()
{
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestExport::init()
{
    Fixture::reset(*db);
}

void TestExport::exportText_data()
{
    // What the panes are given, as the browser gives them its texts.
    QTest::addColumn<QString>("poem");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("poet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // The panes are joined by line breaks even when they are empty, so three empty panes still
    // give two.
    QTest::newRow("three empty panes") << ""
                                       << ""
                                       << ""
                                       << "\n\n"
                                       << QByteArray("\n\n");
    QTest::newRow("GB18030 without byte-order mark")
        << "静夜思"
        << "注"
        << "李白"
        << "静夜思\n注\n李白" << QByteArray("\xbe\xb2\xd2\xb9\xcb\xbc\n\xd7\xa2\n\xc0\xee\xb0\xd7");
    // Markup goes and entities are resolved, so "<i>a</i>&amp;b" becomes "a&b". The empty third
    // pane leaves the text ending in a line break.
    QTest::newRow("rich text as plain text")
        << "<p><b>床前</b>明月光</p>"
        << "<i>a</i>&amp;b"
        << ""
        << "床前明月光\na&b\n"
        << QByteArray("\xb4\xb2\xc7\xb0\xc3\xf7\xd4\xc2\xb9\xe2\na&b\n");
    QTest::newRow("paragraphs") << "<p>a</p><p>b</p>"
                                << ""
                                << ""
                                << "a\nb\n\n"
                                << QByteArray("a\nb\n\n");
    // QTextDocument holds a <br> as a line separator of its own inside the paragraph; the export
    // has to turn it into the same plain line break as a paragraph's end.
    QTest::newRow("forced line break") << "<p>a<br>b<br/>c</p>"
                                       << ""
                                       << ""
                                       << "a\nb\nc\n\n"
                                       << QByteArray("a\nb\nc\n\n");
    // One character that is a surrogate pair in QString must come out as one four-byte GB18030
    // sequence, not as two broken halves.
    QTest::newRow("outside the BMP")
        << ""
        << "" << QString::fromUtf8("\xf0\xa0\x80\x80") << QString::fromUtf8("\n\n\xf0\xa0\x80\x80")
        << QByteArray("\n\n\x95\x32\x82\x36");
}

void TestExport::exportText()
{
    QFETCH(QString, poem);
    QFETCH(QString, memo);
    QFETCH(QString, poet);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    // initialize() is not called here, so the panes hold just what the test puts into them.
    LumoWidget w(connectReader());
    auto *poemEdit = w.findChild<QTextEdit *>("Poem");
    auto *memoEdit = w.findChild<QTextEdit *>("Memo");
    auto *poetEdit = w.findChild<QTextEdit *>("Poet");
    QVERIFY(poemEdit && memoEdit && poetEdit);
    // QTextEdit::setText() decides by itself whether a string is rich or plain text, so the rows
    // with tags are laid out as HTML and the others are taken literally.
    poemEdit->setText(poem);
    memoEdit->setText(memo);
    poetEdit->setText(poet);
    // Taken before the export and compared after it: the text must be read without altering the
    // document on show.
    const QString shown = poemEdit->toHtml();

    QCOMPARE(Fixture::exporter(w)->exportText(), text);
    // The panes show what they showed before.
    QCOMPARE(poemEdit->toHtml(), shown);

    const QString path =
        dir->filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    // write() returns the reason for a failure, so an empty string means that the file was
    // written.
    QCOMPARE(PoemExport::write(path, Fixture::exporter(w)->exportText()), QString());
    const QByteArray written = TestFiles::read(path);
    QCOMPARE(written, bytes);
    // Line ends are a bare line feed, without a carriage return.
    QVERIFY(!written.contains('\r'));
    // These four bytes are the byte-order mark U+FEFF in GB18030.
    QVERIFY(!written.startsWith("\x84\x31\x95\x33"));
}

void TestExport::shownPoem()
{
    Fixture::poem(*db, 1, "A", "唐", "0001", "李白", "0000", "静夜思",
                  "床前明月光，<br>疑是地上霜。", "<b>注</b>：静夜思");
    Fixture::biography(*db, "A", "0001", "李白，字太白。");
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    // Loads the poem from the database into the panes, so the fixture rows must be in place before
    // this. The notes and the biography then follow the poem, each on a new line, with the stored
    // <br> turned into a line break.
    w.initialize();
    QCOMPARE(Fixture::exporter(w)->exportText(),
             "床前明月光，\n疑是地上霜。\n注：静夜思\n李白，字太白。");
}

void TestExport::educe_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("answer"); // to the overwrite question
    QTest::addColumn<bool>("fails"); // the write fails after 2 bytes
    QTest::addColumn<QByteArray>("bytes");

    // "静" is two bytes in GB18030, and the two line breaks between the panes make it four.
    QTest::newRow("new file, no question") << false << "" << false << QByteArray("\xbe\xb2\n\n");
    QTest::newRow("existing file replaced")
        << true << "确定" << false << QByteArray("\xbe\xb2\n\n");
    QTest::newRow("existing file kept") << true << "取消" << false << QByteArray("old");
    // The four bytes do not fit the limit of two, so the write fails midway, and the old content
    // must still be there: a failed export may not cost the user the existing file.
    QTest::newRow("write fails, reason shown") << true << "确定" << true << QByteArray("old");
}

// The command as the user runs it: the save dialog, then the overwrite question, then
// the reason if the file could not be written.
void TestExport::educe()
{
    QFETCH(bool, exists);
    QFETCH(QString, answer);
    QFETCH(bool, fails);
    QFETCH(QByteArray, bytes);

    Fixture::ready(*db);
    const QString path = dir->filePath(QStringLiteral("educe %1").arg(QTest::currentDataTag()));
    if (exists)
        TestFiles::write(path, "old");
    LumoWidget w(connectReader());
    w.findChild<QTextEdit *>("Poem")->setText("静");

    QStringList asked;
    {
        int fileDialogs = 0;
        // The callback can be called several times for the same dialog; `first` is true only at
        // the first call, so each dialog is noted once however often it is answered.
        ModalAnswer dialogs([&](QDialog *modal, bool first) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (first) {
                if (files) {
                    asked << (files->acceptMode() == QFileDialog::AcceptSave ? "save dialog"
                                                                             : "open dialog");
                } else {
                    asked << (box ? box->text() : QStringLiteral("?"));
                }
            }
            if (files) {
                // Counts calls, not dialogs. A second call means that accept() did not close the
                // dialog, and giving up here keeps the test from hanging.
                if (++fileDialogs > 1) {
                    // Back after a question of the dialog's own: give up.
                    files->reject();
                    return;
                }
                // Typed, as the user does: selecting a file that the dialog's model has
                // not read yet leaves the directory selected.
                files->setDirectory(QFileInfo(path).absolutePath());
                if (auto *edit = files->findChild<QLineEdit *>("fileNameEdit"))
                    edit->setText(QFileInfo(path).fileName());
                // Queued: a question that accept() itself asks is then answered by a later tick.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (box && box->text() == QStringLiteral("这个文件已经存在，覆盖它？")) {
                // The buttons are found by their label, so the test also fixes the Chinese wording
                // the user sees.
                for (QAbstractButton *b : box->buttons()) {
                    if (b->text() == answer)
                        b->click();
                }
            } else {
                // Closes whatever else comes up, such as the message after a failed write; its
                // text is already in `asked`.
                modal->reject();
            }
        });
        // Set only after "old" has been written, and lifted at the end of this block, so it holds
        // for the export alone.
        FileSizeLimit limit(fails ? 2 : RLIM_INFINITY);
        QVERIFY(limit.active());
        w.educe();
        if (dialogs.timedOut())
            asked << "timed out";
    }

    QStringList wanted{"save dialog"};
    if (exists)
        wanted << "这个文件已经存在，覆盖它？";
    if (fails) {
        // The save dialog, the overwrite question and the failure message, in this order. The last
        // is checked by its beginning and then removed, so the list can be compared with `wanted`
        // as in the other rows.
        QCOMPARE(asked.size(), 3);
        QVERIFY2(asked.last().startsWith(
                     QStringLiteral("无法写入文件 %1：\n").arg(QDir::toNativeSeparators(path))),
                 qPrintable(asked.last()));
        // The fixed wording around the path is 9 characters, so more than 10 beyond the path means
        // that at least two characters of reason follow the line break.
        QVERIFY(asked.last().size() > path.size() + 10); // and why
        asked.removeLast();
    }
    QCOMPARE(asked, wanted);
    QCOMPARE(TestFiles::read(path), bytes);
}

// The title as the file name, the folder last written to, the text filter first; the name
// typed stays as it is, and the file written is reported.
void TestExport::saveDialogProposes()
{
    // The slash in the title cannot stand in a file name; the dialog must propose "_" in its
    // place, or the name would point into another folder.
    Fixture::poem(*db, 1, "A", "唐", "0001", "李白", "0000", "和子由/澠池", "床前明月光，", "");
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    const QString folder = dir->filePath(QStringLiteral("proposed"));
    QVERIFY(QDir().mkpath(folder));
    Fixture::exporter(w)->setFolder(folder);
    QSignalSpy exported(Fixture::exporter(w), &ExportController::exported);

    const QString typed = QStringLiteral("poem");
    QString name, directory;
    QStringList filters;
    {
        ModalAnswer dialogs([&](QDialog *modal, bool first) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            if (!files) {
                modal->reject();
                return;
            }
            // The proposals are read before the name is overwritten, and only at the first call;
            // at a later one the field would already hold what the test typed.
            if (first) {
                auto *edit = files->findChild<QLineEdit *>("fileNameEdit");
                name = edit ? edit->text() : QString();
                directory = files->directory().absolutePath();
                filters = files->nameFilters();
                if (edit)
                    edit->setText(typed);
            }
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        });
        w.educe();
    }
    QCOMPARE(name, QStringLiteral("和子由_澠池.txt"));
    QCOMPARE(directory, QDir(folder).absolutePath());
    QCOMPARE(filters, (QStringList{"文本文件 (*.txt)", "讲义文本 UTF-8 (*.txt)", "所有文件 (*)"}));
    const QString path = QDir(folder).filePath(typed);
    QVERIFY(QFile::exists(path));
    // The name was typed without a suffix, and the chosen filter must not add one.
    QVERIFY(!QFile::exists(path + ".txt"));
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.at(0).at(0).toString(), path);
    QCOMPARE(Fixture::exporter(w)->folder(), QDir(folder).absolutePath());
}

void TestExport::everySave_data()
{
    QTest::addColumn<QString>("kind"); // what is saved: the PDF, or the concordance's CSVs
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("answer"); // to the overwrite question
    QTest::addColumn<bool>("fails"); // the write fails after 2 bytes

    // Three kinds with four outcomes each give twelve rows, so all the saves are held to the same
    // behaviour.
    const struct
    {
        const char *kind, *proposed;
    } kinds[] = {{"pdf", "静夜思.pdf"}, {"rows", "用例.csv"}, {"counts", "统计.csv"}};
    for (const auto &k : kinds) {
        const QString kind = QString::fromLatin1(k.kind);
        const QString proposed = QString::fromUtf8(k.proposed);
        QTest::addRow("%s: new file", k.kind) << kind << proposed << false << "" << false;
        QTest::addRow("%s: existing file replaced", k.kind)
            << kind << proposed << true << "确定" << false;
        QTest::addRow("%s: existing file kept", k.kind)
            << kind << proposed << true << "取消" << false;
        QTest::addRow("%s: write fails", k.kind) << kind << proposed << true << "确定" << true;
    }
}

// Every save but the text export (educe, above) the one way: its dialog opens in the
// folder last written to and asks no question of its own, the one overwrite question is
// asked, and a failure says the one text with the reason.
void TestExport::everySave()
{
    QFETCH(QString, kind);
    QFETCH(QString, proposed);
    QFETCH(bool, exists);
    QFETCH(QString, answer);
    QFETCH(bool, fails);

    Fixture::poem(*db, 1, "A", "唐", "0001", "李白", "0000", "静夜思", "床前明月光，", "");
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    ExportController *exporter = Fixture::exporter(w);
    const QString folder = dir->filePath(QStringLiteral("every %1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    exporter->setFolder(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("out"));
    if (exists)
        TestFiles::write(path, "old");
    // Two signals share the work: a written PDF is reported by exported(), the concordance's files
    // by saved(). Both are watched for every kind, so a report by the wrong one fails as well.
    QSignalSpy exported(exporter, &ExportController::exported);
    QSignalSpy saved(exporter, &ExportController::saved);
    Concordance concordance;

    QStringList asked;
    QString name, directory;
    // Starts as true so that the check fails if no file dialog was ever seen.
    bool ownQuestion = true;
    int handouts = 0;
    {
        ModalAnswer dialogs([&](QDialog *modal, bool first) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            auto *box = qobject_cast<QMessageBox *>(modal);
            // The PDF's handout choices come first, taken as they are.
            if (modal->objectName() == QLatin1String("handoutDialog")) {
                // Adds 1 only at the dialog's first call, so a repeated call does not count as a
                // second handout dialog.
                handouts += first;
                modal->accept();
                return;
            }
            if (first)
                asked << (files     ? QStringLiteral("save dialog")
                              : box ? box->text()
                                    : QStringLiteral("?"));
            if (files) {
                if (first) {
                    auto *edit = files->findChild<QLineEdit *>("fileNameEdit");
                    name = edit ? edit->text() : QString();
                    directory = files->directory().absolutePath();
                    // With this option unset QFileDialog would ask about an existing file itself,
                    // and the user would get two questions for one save.
                    ownQuestion = !files->testOption(QFileDialog::DontConfirmOverwrite);
                    if (edit)
                        edit->setText(QFileInfo(path).fileName());
                }
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (box && box->text() == QStringLiteral("这个文件已经存在，覆盖它？")) {
                for (QAbstractButton *b : box->buttons()) {
                    if (b->text() == answer)
                        b->click();
                }
            } else {
                modal->reject();
            }
        });
        FileSizeLimit limit(fails ? 2 : RLIM_INFINITY);
        QVERIFY(limit.active());
        if (kind == QLatin1String("pdf"))
            exporter->exportPdf();
        else if (kind == QLatin1String("rows"))
            exporter->saveRows(concordance);
        else
            exporter->saveCounts(concordance);
        if (dialogs.timedOut())
            asked << "timed out";
    }

    QCOMPARE(handouts, kind == QLatin1String("pdf") ? 1 : 0);
    QCOMPARE(name, proposed);
    QCOMPARE(directory, QDir(folder).absolutePath());
    QVERIFY(!ownQuestion);
    QStringList wanted{"save dialog"};
    if (exists)
        wanted << "这个文件已经存在，覆盖它？";
    if (fails) {
        QCOMPARE(asked.size(), 3);
        QVERIFY2(asked.last().startsWith(
                     QStringLiteral("无法写入文件 %1：\n").arg(QDir::toNativeSeparators(path))),
                 qPrintable(asked.last()));
        QVERIFY(asked.last().size() > path.size() + 10); // and why
        asked.removeLast();
    }
    QCOMPARE(asked, wanted);
    // The new-file rows have an empty answer, as nothing is asked there, and so count as written
    // along with the ones answered 确定.
    const bool written = !fails && answer != QStringLiteral("取消");
    const QByteArray bytes = TestFiles::read(path);
    if (written) {
        QVERIFY(bytes.size() > 3);
        if (kind == QLatin1String("pdf"))
            QVERIFY(bytes.startsWith("%PDF"));
    } else {
        // Neither a refusal nor a write cut off after two bytes may change the file that was
        // there.
        QCOMPARE(bytes, QByteArray(exists ? "old" : ""));
    }
    QCOMPARE(exported.count(), written && kind == QLatin1String("pdf") ? 1 : 0);
    // A save that was declined or failed must report nothing, so both counts are then 0.
    QCOMPARE(saved.count(), written && kind != QLatin1String("pdf") ? 1 : 0);
}

// 讲义文本 UTF-8, the second choice of the text export's dialog: the title, the poet's
// line, the text, the notes and the biography, each once, in UTF-8.
void TestExport::handoutText()
{
    Fixture::poem(*db, 1, "C", "唐", "0001", "杜甫", "0000", "春望",
                  QStringLiteral("國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。"),
                  QStringLiteral("注释：1.破--破败"));
    Fixture::biography(*db, "C", "0001", QStringLiteral("杜甫，字子美。"));
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    const QString path = dir->filePath(QStringLiteral("讲义.txt"));
    QStringList filters;
    {
        ModalAnswer dialogs([&](QDialog *modal, bool) {
            auto *files = qobject_cast<QFileDialog *>(modal);
            if (!files) {
                modal->reject();
                return;
            }
            // Both text filters have the same suffix, so only the filter chosen, not the file
            // name, tells the export to write the handout in UTF-8.
            filters = files->nameFilters();
            files->setDirectory(QFileInfo(path).absolutePath());
            files->selectNameFilter(QStringLiteral("讲义文本 UTF-8 (*.txt)"));
            if (auto *edit = files->findChild<QLineEdit *>("fileNameEdit"))
                edit->setText(QFileInfo(path).fileName());
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        });
        w.educe();
    }
    QCOMPARE(filters.value(1), QStringLiteral("讲义文本 UTF-8 (*.txt)"));
    // The title and the poet's line stand together; a blank line then parts them from the text,
    // the text from the notes and the notes from the biography. The comparison of bytes also rules
    // out a byte-order mark.
    QCOMPARE(
        TestFiles::read(path),
        QStringLiteral("春望\n〔唐〕杜甫\n\n國破山河在，城春草木深。\n感時花濺淚，恨別鳥驚心。\n\n"
                       "注释：1.破--破败\n\n杜甫，字子美。\n")
            .toUtf8());
}

// 导出为 PDF and 打印 ask what the handout holds first: the choices made are kept for the
// next one; a handout declined asks nothing more and writes nothing.
void TestExport::handoutChoices()
{
    Fixture::poem(*db, 1, "A", "唐", "0001", "李白", "0000", "静夜思", "床前明月光，",
                  "标签：思乡\n注释：1.床");
    Fixture::ready(*db);
    LumoWidget w(connectReader());
    w.initialize();
    ExportController *exporter = Fixture::exporter(w);
    const QString folder = dir->filePath(QStringLiteral("handout"));
    QVERIFY(QDir().mkpath(folder));
    exporter->setFolder(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("handout.pdf"));
    QStringList asked;
    bool accept = true;
    // Starts as true, so the later check passes only if the dialog was really reached and its box
    // found unticked.
    bool tagsAtFirst = true;
    // One callback serves all three commands below. It captures by reference, so changing `accept`
    // and clearing `asked` between them takes effect without a new ModalAnswer.
    ModalAnswer dialogs([&](QDialog *modal, bool first) {
        if (first)
            asked << QString::fromLatin1(modal->metaObject()->className());
        if (modal->objectName() == QLatin1String("handoutDialog")) {
            if (!accept) {
                modal->reject();
                return;
            }
            // Read before the box is ticked in the next line; the other way round it would always
            // be true.
            tagsAtFirst = modal->findChild<QCheckBox *>(QStringLiteral("tags"))->isChecked();
            modal->findChild<QCheckBox *>(QStringLiteral("tags"))->setChecked(true);
            modal->findChild<QCheckBox *>(QStringLiteral("biography"))->setChecked(false);
            modal->accept();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (auto *edit = files->findChild<QLineEdit *>("fileNameEdit"))
                edit->setText(QFileInfo(path).fileName());
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        } else {
            modal->reject();
        }
    });
    exporter->exportPdf();
    // The file is new, so no overwrite question follows the file dialog.
    QCOMPARE(asked, (QStringList{"HandoutDialog", "QFileDialog"}));
    QVERIFY(!tagsAtFirst);
    QVERIFY(TestFiles::read(path).startsWith("%PDF"));
    QVERIFY(exporter->handout().tags);
    QVERIFY(!exporter->handout().biography);

    accept = false;
    asked.clear();
    // The first export wrote this file; with it gone, its absence at the end shows that the
    // declined export wrote nothing.
    QFile::remove(path);
    exporter->exportPdf();
    exporter->printPoem();
    // One handout dialog for the PDF and one for the print, with neither a file dialog nor a print
    // dialog after it.
    QCOMPARE(asked, (QStringList{"HandoutDialog", "HandoutDialog"}));
    QVERIFY(!QFile::exists(path));
    // Declining leaves the choices accepted earlier as they were.
    QVERIFY(exporter->handout().tags);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
