// The reader's own notes (批注): written in a small editor from 查看 or the page's context
// menu, kept in the note table, shown in the notes pane under 我的批注, left out of the
// exports, found by a search after the index's hits, and marked after the title in the
// poem list and the search results.

#include "browser/LumoWidget.h"
#include "browser/PoemView.h"
#include "db/NoteStore.h"
#include "dialogs/NoteEditor.h"
#include "import/Importer.h"
#include "mainwindow/LumoMainWindow.h"
#include "print/HandoutOptions.h"
#include "reader/ReaderCore.h"
#include "searchui/HitDelegate.h"
#include "searchui/SearchResultModel.h"
#include "tests/Fixture.h"
#include "tests/ModalAnswer.h"
#include "tests/TestDb.h"
#include "tests/WindowFixture.h"
#include "text/ScriptListModel.h"
#include "text/SearchText.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

#include <memory>

class TestNotes : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storeWritesAndFinds_data();
    void storeWritesAndFinds();
    void editorFromTheMenus();
    void shownUnderTheNotes();
    void searchedAfterTheIndex();
    void marked();

private:
    // Writes a note through 批注… as the reader does: the editor's text, then 保存.
    void writeThroughEditor(const QString &text);
    QLineEdit *field() const { return window->findChild<QLineEdit *>(QStringLiteral("search")); }
    SearchResultModel *results() const
    {
        return qobject_cast<SearchResultModel *>(
            window->findChild<QTreeView *>(QStringLiteral("results"))->model());
    }
    void search(const QString &query);

    std::unique_ptr<TestDb> db;
};

void TestNotes::initTestCase()
{
    QVERIFY(ownSettings());
    db = std::make_unique<TestDb>();
    QVERIFY(db->isOpen());
    Fixture::poem(*db, 1, "C", "唐", "0001", "李白", "0000", "静夜思",
                  QStringLiteral("床前明月光，疑是地上霜。\n举头望明月，低头思故乡。"));
    Fixture::poem(*db, 2, "C", "唐", "0001", "李白", "0001", "月下独酌",
                  QStringLiteral("花间一壶酒，独酌无相亲。\n举杯邀明月，对影成三人。"));
    Fixture::poem(*db, 3, "C", "唐", "0002", "杜甫", "0000", "春望",
                  QStringLiteral("国破山河在，城春草木深。"));
    Fixture::ready(*db);
    Importer importer;
    QVERIFY2(importer.rebuildSearch() == 0, qPrintable(importer.error()));
}

void TestNotes::init()
{
    db->exec(QStringLiteral("DELETE FROM note"));
    buildExposed();
}

void TestNotes::cleanup()
{
    reset();
}

void TestNotes::search(const QString &query)
{
    field()->setText(query);
    QTest::keyClick(field(), Qt::Key_Return);
    QTRY_VERIFY(results()->count().has_value());
}

void TestNotes::writeThroughEditor(const QString &text)
{
    QString shown;
    const ModalAnswer answer([&](QDialog *dialog, bool) {
        auto *editor = qobject_cast<NoteEditor *>(dialog);
        if (!editor)
            return;
        auto *edit = editor->findChild<QPlainTextEdit *>(QStringLiteral("noteText"));
        shown = edit->toPlainText();
        edit->setPlainText(text);
        editor->save();
    });
    window->findChild<QAction *>(QStringLiteral("editNote"))->trigger();
    QVERIFY(!answer.timedOut());
}

void TestNotes::storeWritesAndFinds_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    QTest::newRow("as written") << QStringLiteral("思乡之作") << QStringLiteral("思乡") << true;
    // Normalized as the index is: either script finds it.
    QTest::newRow("other script") << QStringLiteral("思鄉之作") << QStringLiteral("思乡") << true;
    QTest::newRow("every word") << QStringLiteral("思乡之作") << QStringLiteral("思乡 月") << false;
    QTest::newRow("any length") << QStringLiteral("长").repeated(100000) + QStringLiteral("尾")
                                << QStringLiteral("尾") << true;
}

void TestNotes::storeWritesAndFinds()
{
    QFETCH(QString, note);
    QFETCH(QString, query);
    QFETCH(bool, found);
    const NoteStore store(db->connection());
    const PoemKey key{QStringLiteral("C"), QStringLiteral("0001"), QStringLiteral("0000")};
    QCOMPARE(store.text(key).value_or(QStringLiteral("?")), QString());
    QVERIFY(store.write(key, note));
    QCOMPARE(*store.text(key), note);
    QCOMPARE(store.annotated()->size(), 1);
    QCOMPARE(store.annotated()->first().id, 1);
    const QStringList words = SearchText::words(query);
    QCOMPARE(store.find(words)->size(), found ? 1 : 0);
    // Written again: one row, the new text.
    QVERIFY(store.write(key, note + QStringLiteral("。")));
    QCOMPARE(db->count("note"), 1);
    QCOMPARE(*store.text(key), note + QStringLiteral("。"));
    // A text of white space alone removes it.
    QVERIFY(store.write(key, QStringLiteral("  \n")));
    QCOMPARE(db->count("note"), 0);
    QVERIFY(store.annotated()->isEmpty());
}

// 批注… in 查看 and in the page's context menu opens the editor on the poem's note.
void TestNotes::editorFromTheMenus()
{
    QAction *note = window->findChild<QAction *>(QStringLiteral("editNote"));
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("批注…"));
    QVERIFY(menu(QStringLiteral("查看(&V)"))->actions().contains(note));
    auto *page = window->findChild<QScrollArea *>(QStringLiteral("poemPage"));
    QVERIFY(page);
    QCOMPARE(page->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(page->actions().contains(note));
    ReaderCore &core = Fixture::core(*browser);
    Fixture::choose(*browser, "caption", 0);
    QCOMPARE(core.runningNumber(), 1);
    writeThroughEditor(QStringLiteral("第一句写月光"));
    QCOMPARE(core.note(), QStringLiteral("第一句写月光"));
    QCOMPARE(db->count("note"), 1);
    // Opened again, it holds the note; another poem has none.
    QString shown;
    {
        const ModalAnswer answer([&](QDialog *dialog, bool) {
            shown = dialog->findChild<QPlainTextEdit *>(QStringLiteral("noteText"))->toPlainText();
            dialog->reject();
        });
        note->trigger();
    }
    QCOMPARE(shown, QStringLiteral("第一句写月光"));
    Fixture::choose(*browser, "caption", 1);
    QCOMPARE(core.note(), QString());
    Fixture::choose(*browser, "caption", 0);
    QCOMPARE(core.note(), QStringLiteral("第一句写月光"));
}

// Under the notes, headed 我的批注, as written; the text export leaves it out (the handout
// takes ReaderCore::note() when the reader asks for it).
void TestNotes::shownUnderTheNotes()
{
    Fixture::choose(*browser, "caption", 0);
    const QString exported = view()->exportText();
    writeThroughEditor(QStringLiteral("一行\n二行"));
    auto *memo = browser->findChild<QTextEdit *>(QStringLiteral("Memo"));
    QVERIFY(memo);
    QVERIFY2(memo->toPlainText().endsWith(QStringLiteral("memo 1\n我的批注\n一行\n二行")),
             qPrintable(memo->toPlainText()));
    QCOMPARE(view()->exportText(), exported);
    QCOMPARE(Fixture::core(*browser).note(), QStringLiteral("一行\n二行"));
    // The handout: the note printed and in the 讲义 text only when asked for.
    HandoutOptions options;
    QVERIFY(!options.readerNote);
    QVERIFY(!view()->sheets(options).notes.contains(QStringLiteral("二行")));
    QVERIFY(!view()->handoutText().contains(QStringLiteral("二行")));
    options.readerNote = true;
    QVERIFY2(view()->sheets(options).notes.endsWith(QStringLiteral("我的批注\n一行\n二行")),
             qPrintable(view()->sheets(options).notes));
    QVERIFY(view()->handoutText(true).contains(QStringLiteral("我的批注\n一行\n二行")));
    // Removed, the heading goes with it.
    writeThroughEditor(QString());
    QCOMPARE(memo->toPlainText(), QStringLiteral("memo 1"));
}

// A word in a note alone: its poem after the index's hits, the count with it.
void TestNotes::searchedAfterTheIndex()
{
    search(QStringLiteral("明月"));
    QCOMPARE(results()->poemIds(), (QList<int>{1, 2}));
    QCOMPARE(*results()->count(), 2);
    Fixture::choose(*browser, "poet", 1);
    QCOMPARE(Fixture::core(*browser).runningNumber(), 3);
    writeThroughEditor(QStringLiteral("杜甫望长安\n亦见明月之思"));
    search(QStringLiteral("明月"));
    QCOMPARE(results()->poemIds(), (QList<int>{1, 2, 3}));
    QCOMPARE(*results()->count(), 3);
    QCOMPARE(results()->index(2, SearchResultModel::LineColumn).data().toString(),
             QStringLiteral("亦见明月之思（见我的批注）"));
    // The note's own words find it, in either script.
    search(QStringLiteral("長安"));
    QCOMPARE(results()->poemIds(), QList<int>{3});
    QCOMPARE(*results()->count(), 1);
    // A poem the index finds for its own words is listed and counted once, not again for
    // its note.
    Fixture::choose(*browser, "poet", 0);
    QCOMPARE(Fixture::core(*browser).runningNumber(), 1);
    writeThroughEditor(QStringLiteral("明月如霜"));
    search(QStringLiteral("明月"));
    QCOMPARE(results()->poemIds(), (QList<int>{1, 2, 3}));
    QCOMPARE(*results()->count(), 3);
}

// 「批」 after the title: in the search results and in the poem list's entries.
void TestNotes::marked()
{
    Fixture::choose(*browser, "caption", 1);
    search(QStringLiteral("明月"));
    const QModelIndex second = results()->index(1, SearchResultModel::TitleColumn);
    QVERIFY(!second.data(SearchResultModel::NotedRole).toBool());
    QVERIFY(!HitDelegate::markText(second).contains(HitDelegate::noteMark()));
    writeThroughEditor(QStringLiteral("醉中之作"));
    QVERIFY(second.data(SearchResultModel::NotedRole).toBool());
    QCOMPARE(HitDelegate::markText(second), HitDelegate::noteMark());
    QCOMPARE(second.data().toString(), QStringLiteral("月下独酌"));
    QVERIFY(!results()
                 ->index(0, SearchResultModel::TitleColumn)
                 .data(SearchResultModel::NotedRole)
                 .toBool());
    QComboBox *poems = Fixture::box(*browser, "caption");
    QCOMPARE(poems->itemText(1), QStringLiteral("月下独酌"));
    QCOMPARE(poems->model()->index(1, 0).data(ScriptListModel::NoteRole).toString(),
             QStringLiteral(" 「批」"));
    QCOMPARE(poems->model()->index(0, 0).data(ScriptListModel::NoteRole).toString(), QString());
    // Read again with the window: the marks come from the table.
    buildExposed();
    QComboBox *again = Fixture::box(*browser, "caption");
    Fixture::choose(*browser, "caption", 0);
    QCOMPARE(again->model()->index(1, 0).data(ScriptListModel::NoteRole).toString(),
             QStringLiteral(" 「批」"));
}

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
