#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

class ExportController;
class LumoWidget;
class PoemPage;
class PoemView;
class QComboBox;
class ReaderCore;
class TestDb;

// Small catalogue fixtures and the few ways the browser tests reach into a widget:
// the lists and panes by object name, and a choice made the way the user makes it.
class Fixture
{
public:
    // Empties the tables between tests, the importer's summaries among them.
    static void reset(TestDb &db);
    // Call once the reading tables are filled, before a browser is built. With
    // LUMO_TEST_SUMMARIES set the summaries are written beside them as an import does,
    // so that the browser reads its lists and counts from those.
    static void ready(TestDb &db);

    // A catalogue row and its text under the same id ("poem <id>", "memo <id>" unless given).
    static void poem(TestDb &db, int id, const QString &dynastyNo, const QString &dynasty,
                     const QString &poetNo, const QString &poet, const QString &poemNo,
                     const QString &caption, const QString &content = QString(),
                     const QString &memo = QString());
    // A catalogue row without a text.
    static void listed(TestDb &db, int id, const QString &dynastyNo, const QString &dynasty,
                       const QString &poetNo, const QString &poet, const QString &poemNo,
                       const QString &caption);
    // A text without a catalogue row.
    static void text(TestDb &db, int id, const QString &dynastyNo, const QString &poetNo,
                     const QString &poemNo, const QString &content = QString());
    static void biography(TestDb &db, const QString &dynastyNo, const QString &poetNo,
                          const QString &content);
    static void historyEntry(TestDb &db, const QString &dynastyNo, const QString &poetNo,
                             const QString &poemNo, const QDateTime &time);
    static void bookmarkRow(TestDb &db, const QString &dynastyNo, const QString &poetNo,
                            const QString &poemNo);

    // The biography template: the poet's name goes at characters 11 and 12.
    static QString biographyTemplate();
    static QString templateFor(const QString &poetName);

    // The reader's core behind a widget made on a connection: its commands, such as a
    // search's result opened, that no slot of the widget forwards.
    static ReaderCore &core(LumoWidget &w);
    static QComboBox *box(LumoWidget &w, const char *name);
    // The poem's view (page, panes, zoom) and the way out to files.
    static PoemView *view(LumoWidget &w);
    static ExportController *exporter(LumoWidget &w);
    static QString pane(LumoWidget &w, const char *name);
    // What the user's choice in a list does: the entry becomes current and activated(int)
    // is emitted.
    static void choose(LumoWidget &w, const char *boxName, int index);
    // A widget on the reader's connection, 900 × 600 on the screen, at poem `number`; null
    // when it was never exposed.
    static std::unique_ptr<LumoWidget> shownAt(int number);
    static PoemPage *page(LumoWidget &w);
};
