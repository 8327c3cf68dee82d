/*
 * Inserts small catalogue rows through TestDb and drives a LumoWidget for the browser tests. A
 * test usually starts from reset(), adds rows with poem(), listed(), text() and the other row
 * writers, calls ready(), and then builds a browser, for instance with shownAt(). The numbers of
 * dynasty, poet and poem are passed in by hand, so rows meant to belong together must be given the
 * same ones. Widgets are found by object name, so renaming one in the browser breaks the lookups
 * here.
 */
#include "tests/Fixture.h"

#include "app/connectdatabase.h"
#include "browser/LumoWidget.h"
#include "browser/PoemPage.h"
#include "db/CatalogueSummary.h"
#include "tests/TestDb.h"

#include <QComboBox>
#include <QTest>
#include <QTextEdit>
#include <QUuid>

void Fixture::reset(TestDb &db)
{
    db.clear();
    // Dropped rather than emptied: after a reset no summary table is left until ready() creates it
    // again. IF EXISTS lets this run when none was made.
    for (const QString &table : CatalogueSummary::tables())
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
}

void Fixture::ready(TestDb &db)
{
    // Only whether the variable is set counts, not its value: LUMO_TEST_SUMMARIES=0 turns the
    // summaries on too.
    if (!qEnvironmentVariableIsSet("LUMO_TEST_SUMMARIES"))
        return;
    // What lumo-import writes beside the tables it loads.
    for (const QString &statement : CatalogueSummary::createStatements())
        db.exec(statement);
    // Rows of an earlier call must not stay beside the ones that fill() is about to write.
    for (const QString &table : CatalogueSummary::tables())
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    QString error;
    // A failure only warns, so the test goes on and the warning in its output is the clue.
    if (!CatalogueSummary::fill(db.connection(), QString(), QUuid::createUuid().toString(), &error))
        qWarning("summaries failed: %s", qPrintable(error));
}

void Fixture::poem(TestDb &db, int id, const QString &dynastyNo, const QString &dynasty,
                   const QString &poetNo, const QString &poet, const QString &poemNo,
                   const QString &caption, const QString &content, const QString &memo)
{
    // Both rows get the same id and the same three numbers. A null content or memo is replaced by
    // a default, while an empty one that is not null is stored as it is: id 7 without a content
    // reads "poem 7", with QStringLiteral("") it reads as empty.
    listed(db, id, dynastyNo, dynasty, poetNo, poet, poemNo, caption);
    db.exec(QStringLiteral("INSERT INTO poem (id, dynastyno, poetno, poemno, content, memo) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {id, dynastyNo, poetNo, poemNo,
             content.isNull() ? QStringLiteral("poem %1").arg(id) : content,
             memo.isNull() ? QStringLiteral("memo %1").arg(id) : memo});
}

void Fixture::listed(TestDb &db, int id, const QString &dynastyNo, const QString &dynasty,
                     const QString &poetNo, const QString &poet, const QString &poemNo,
                     const QString &caption)
{
    db.exec(
        QStringLiteral("INSERT INTO tsc (id, dynastyno, dynasty, poetno, poet, poemno, caption) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {id, dynastyNo, dynasty, poetNo, poet, poemNo, caption});
}

void Fixture::text(TestDb &db, int id, const QString &dynastyNo, const QString &poetNo,
                   const QString &poemNo, const QString &content)
{
    // The memo is the empty string here, unlike the "memo <id>" that poem() writes by default.
    db.exec(QStringLiteral("INSERT INTO poem (id, dynastyno, poetno, poemno, content, memo) "
                           "VALUES (?, ?, ?, ?, ?, '')"),
            {id, dynastyNo, poetNo, poemNo,
             content.isNull() ? QStringLiteral("poem %1").arg(id) : content});
}

void Fixture::biography(TestDb &db, const QString &dynastyNo, const QString &poetNo,
                        const QString &content)
{
    db.exec(QStringLiteral("INSERT INTO poet (dynastyno, poetno, content) VALUES (?, ?, ?)"),
            {dynastyNo, poetNo, content});
}

void Fixture::historyEntry(TestDb &db, const QString &dynastyNo, const QString &poetNo,
                           const QString &poemNo, const QDateTime &time)
{
    db.exec(QStringLiteral("INSERT INTO history (dynastyno, poetno, poemno, history) "
                           "VALUES (?, ?, ?, ?)"),
            {dynastyNo, poetNo, poemNo, time});
}

void Fixture::bookmarkRow(TestDb &db, const QString &dynastyNo, const QString &poetNo,
                          const QString &poemNo)
{
    db.exec(QStringLiteral("INSERT INTO bookmark (dynastyno, poetno, poemno) VALUES (?, ?, ?)"),
            {dynastyNo, poetNo, poemNo});
}

QString Fixture::biographyTemplate()
{
    return templateFor(QStringLiteral("某某"));
}

QString Fixture::templateFor(const QString &poetName)
{
    // Eleven characters, then the name.
    return QStringLiteral("本站尚未收录这位诗人“") + poetName + QStringLiteral("”的生平。");
}

ReaderCore &Fixture::core(LumoWidget &w)
{
    // The widget must have a reader core; the assertion checks this in debug builds only.
    ReaderCore *core = w.reader();
    Q_ASSERT(core);
    return *core;
}

QComboBox *Fixture::box(LumoWidget &w, const char *name)
{
    return w.findChild<QComboBox *>(QLatin1String(name));
}

PoemView *Fixture::view(LumoWidget &w)
{
    return w.view();
}

ExportController *Fixture::exporter(LumoWidget &w)
{
    return w.exporter();
}

QString Fixture::pane(LumoWidget &w, const char *name)
{
    // A missing pane gives a text of its own, so that a comparison with an empty pane fails
    // instead of passing by accident.
    QTextEdit *edit = w.findChild<QTextEdit *>(QLatin1String(name));
    return edit ? edit->toPlainText() : QStringLiteral("<no pane>");
}

void Fixture::choose(LumoWidget &w, const char *boxName, int index)
{
    QComboBox *b = box(w, boxName);
    if (!b)
        return;
    // setCurrentIndex() reports a change only if the index differs, and it does not emit
    // activated(), which Qt keeps for the user's own choice. So that signal is emitted by hand,
    // also when the entry was already current.
    b->setCurrentIndex(index);
    emit b->activated(index);
}

std::unique_ptr<LumoWidget> Fixture::shownAt(int number)
{
    auto w = std::make_unique<LumoWidget>(connectReader());
    w->initialize();
    w->resize(900, 600);
    w->show();
    // On failure the unique_ptr destroys the widget, so callers must check for null before using
    // it.
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    w->recordNumberChosen(number);
    return w;
}

PoemPage *Fixture::page(LumoWidget &w)
{
    return w.findChild<PoemPage *>(QStringLiteral("poemPage"));
}
