// Times every reader action on the whole collection, ours against the baseline (the
// statements of BaselineQueries, no summary tables, no indexes beyond the keys), in one run.
//
//   lumo-reader-bench [--package DIR] [--runs N] [--reuse] [--no-baseline]
//                     [--reader-config FILE]
//
// Needs a server account that may create databases (scripts/bench starts one). Imports
// the package into the scratch database "lumo_bench" (kept with --reuse), copies it into
// "lumo_bench_base" without secondary indexes, adds 10,000 history rows and 500
// bookmarks to both, then drives LumoWidget offscreen through its slots and the lists'
// activated signals, and types into the lists as an input method does: ours as stored
// (原文) and in simplified script (简体), ours once more as stored with the poem's plain
// text pane in the page's place (编辑诗文), ours as stored with 标注平仄 off, the baseline
// as stored; then what the page and the tone marks add, each on and off in turn; then the
// switches of the display script with 宋's poets and 陸游's poems listed. Among the poems
// shown are the longest two a reader meets: 秦婦吟 and 陸游's longest. Then 竖排: the switch
// to it and showing a poem in it, and a PDF of one poem, across and down; what the pinyin
// adds, on and off in turn, and 秦婦吟 shown down the page with it. Last 底本 and the
// handout: the switch between 全集本 and 选本 on poems that anthologies give in texts of
// their own, and a handout PDF of one poem as the handout opens at first (一页), across and
// down. With --handout only that last part runs.
//
// --reader-config FILE: then the same actions once more as the reader of FILE, a reader's
// settings that lumo-db add-reader wrote for a shared server (TCP, TLS) holding the same
// collection, with the same history and bookmarks kept through the reader's own views, and
// the two side by side: in up to five rounds, each the private instance's runs and then the
// shared server's, so that a change in the machine's load falls on both.
//
//   lumo-reader-bench [--package DIR] [--runs N] [--reuse] [--no-baseline] [--handout]
//                     [--reader-config FILE]

#include "app/connectdatabase.h"
#include "bench/BaselineQueries.h"
#include "bench/BenchProcess.h"
#include "browser/ExportController.h"
#include "browser/LumoWidget.h"
#include "browser/PoemPage.h"
#include "browser/PoemView.h"
#include "db/Catalogue.h"
#include "db/DbSettings.h"
#include "db/Sql.h"
#include "export/PoemExport.h"
#include "page/BaseText.h"
#include "print/HandoutOptions.h"
#include "print/PdfFile.h"
#include "reader/BookmarkList.h"
#include "reader/CatalogueList.h"
#include "reader/ReaderCore.h"
#include "text/DisplayScript.h"
#include "text/ScriptListModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

const QString admin = QStringLiteral("bench_admin");
const QString benchDb = QStringLiteral("lumo_bench");
const QString baseDb = QStringLiteral("lumo_bench_base");
// Where the reader's history and bookmarks are written for a run: the administrator's
// connection, or on a shared server the reader's own.
QString memoryConnection = admin;

QTextStream out(stdout);

bool run(const QString &sql, const QVariantList &values = {}, const QString &connection = admin)
{
    QSqlQuery q = Sql::run(sql, values, connection);
    if (q.lastError().isValid()) {
        out << "bench: " << sql.left(80) << ": " << q.lastError().text() << Qt::endl;
        return false;
    }
    return true;
}

int scalar(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q = Sql::run(sql, values, admin);
    return q.next() ? q.value(0).toInt() : -1;
}

void settle()
{
    // Layout and painting of the lists are part of what the reader pays for a change.
    QCoreApplication::processEvents();
}

struct Timing
{
    QList<double> ms;
    quint64 statements = 0;

    double median() const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        const qsizetype n = s.size();
        return n == 0 ? 0 : (n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2);
    }
    double slowest() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

Timing measure(int runs, const std::function<void(int)> &prepare,
               const std::function<void(int)> &act)
{
    Timing t;
    for (int i = 0; i < runs; ++i) {
        prepare(i);
        settle();
        const quint64 before = Sql::statementCount();
        QElapsedTimer clock;
        clock.start();
        act(i);
        settle();
        t.ms << clock.nsecsElapsed() / 1e6;
        t.statements = Sql::statementCount() - before;
    }
    return t;
}

// The position of a stored name, whatever the script shows.
int indexOf(QComboBox *box, const QString &text)
{
    return box->findData(text, ScriptListModel::StoredTextRole, Qt::MatchExactly);
}

void activate(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Where the application delivers typing: to an open popup, else to the list.
QWidget *receiver(QComboBox *box)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return box;
}

// A character picked in an input method, which is how Chinese arrives.
void commit(QComboBox *box, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(receiver(box), &event);
}

void closePopup(QComboBox *box)
{
    if (!QApplication::activePopupWidget())
        return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver(box), &escape);
}

// The fixed points of the collection that the actions move between.
struct Points
{
    int luYouFirst = 0;
    int luYouLast = 0;
    int maxId = 0;
    // 韋莊's 秦婦吟, about 3,000 characters, and 陸游's longest poem.
    int qinFuYin = 0;
    int luYouLongest = 0;
    int jingYeSi = 0;
    // Poems with an anthology's text of their own (長恨歌 the longest), and 春望 and
    // 春江花月夜, whose anthologies give the collection's text.
    int changHenGe = 0;
    int huangHeLou = 0;
    int chunWang = 0;
    int chunJiang = 0;
};

// The names the handout's figures are printed under, with their poems.
QList<std::pair<QString, int>> handoutPoems(const Points &p)
{
    return {{QStringLiteral("靜夜思"), p.jingYeSi},      {QStringLiteral("黃鶴樓"), p.huangHeLou},
            {QStringLiteral("長恨歌"), p.changHenGe},    {QStringLiteral("春望"), p.chunWang},
            {QStringLiteral("春江花月夜"), p.chunJiang}, {QStringLiteral("秦婦吟"), p.qinFuYin}};
}

using Results = std::map<QString, Timing>;

Results runActions(const StoreQueries &queries, const QString &database, int runs, const Points &p,
                   const QString &exportFile, DisplayScript::Script script, bool switches,
                   bool plainPane = false, bool toneMarks = true)
{
    qputenv("LUMO_DB_NAME", database.toUtf8());
    Results r;

    LumoWidget *w = nullptr;
    const auto startUp = [&](int) {
        // As the program does: the connection, then the core on it, then its view.
        w = new LumoWidget(connectDatabase() ? std::make_unique<ReaderCore>(queries) : nullptr,
                           nullptr, "Lumo Widget");
        w->resize(1200, 800);
        // The text pane in the page's place, as 编辑诗文 shows it.
        w->view()->setEditing(plainPane);
        // 查看 → 标注平仄, as the window keeps it.
        w->view()->setToneMarksShown(toneMarks);
        // As the window does, before the lists are first filled.
        w->displayScript()->setScript(script);
        w->initialize();
        w->show();
    };
    r["start-up"] = measure(
        runs,
        [&](int) {
            delete w;
            w = nullptr;
        },
        startUp);

    BookmarkList bookmarks;
    QObject::connect(w, &LumoWidget::bookmarkChanged, w, [&](BookmarkList b) { bookmarks = b; });
    w->bookmark();

    auto *dynasty = w->findChild<QComboBox *>(QStringLiteral("dynasty"));
    auto *poet = w->findChild<QComboBox *>(QStringLiteral("poet"));
    auto *poem = w->findChild<QComboBox *>(QStringLiteral("caption"));
    const int tang = indexOf(dynasty, QStringLiteral("唐"));
    const int song = indexOf(dynasty, QStringLiteral("宋"));

    r["choose 宋"] = measure(
        runs, [&](int) { activate(dynasty, tang); }, [&](int) { activate(dynasty, song); });
    activate(dynasty, song);
    const int luYou = indexOf(poet, QStringLiteral("陸游"));
    r["choose 陸游"] = measure(
        runs, [&](int) { activate(poet, 0); }, [&](int) { activate(poet, luYou); });
    // The data side of choosing 陸游 alone: the statement, the packed row read and split,
    // the reader's list filled. The rest of "choose 陸游" is Qt's: the box's model reset
    // and what the box does with 9,416 titles, and the poem shown.
    {
        Catalogue catalogue(queries);
        catalogue.refresh();
        const Reply<Catalogue::Entries> poets = catalogue.poets(QStringLiteral("E"));
        QString luYouNo;
        for (const Catalogue::Entry &e : poets.value_or({}))
            if (e.name == QStringLiteral("陸游"))
                luYouNo = e.code;
        CatalogueList list;
        r["choose 陸游: the list's data alone"] = measure(
            runs, [](int) {},
            [&](int) {
                catalogue.refresh();
                list.fill(catalogue.poems(QStringLiteral("E"), luYouNo).value_or({}));
            });
    }
    activate(poet, luYou);
    r["choose a poem"] = measure(
        runs, [](int) {}, [&](int i) { activate(poem, (i * 397 + 11) % poem->count()); });

    const int middle = (p.luYouFirst + p.luYouLast) / 2;
    r["recordFirst"] = measure(
        runs, [&](int) { w->recordNumberChosen(middle); }, [&](int) { w->recordFirst(); });
    r["recordPrev (in a poet)"] = measure(
        runs, [&](int i) { w->recordNumberChosen(middle + i); }, [&](int) { w->recordPrev(); });
    r["recordNext (in a poet)"] = measure(
        runs, [&](int i) { w->recordNumberChosen(middle + i); }, [&](int) { w->recordNext(); });
    r["recordNext (next poet)"] = measure(
        runs, [&](int) { w->recordNumberChosen(p.luYouLast); }, [&](int) { w->recordNext(); });
    r["recordLast"] = measure(
        runs, [&](int) { w->recordNumberChosen(middle); }, [&](int) { w->recordLast(); });
    r["recordRandom"] = measure(
        runs, [](int) {}, [&](int) { w->recordRandom(); });
    r["recordNumber"] = measure(
        runs, [](int) {}, [&](int i) { w->recordNumberChosen(1 + (i * 104729) % p.maxId); });
    // The longest texts, each from the poem before it, by the same poet.
    for (const auto &[action, id] :
         {std::pair{QStringLiteral("show 秦婦吟"), p.qinFuYin},
          std::pair{QStringLiteral("show 陸游's longest"), p.luYouLongest}}) {
        const int target = id;
        r[action] = measure(
            runs, [&](int) { w->recordNumberChosen(target - 1); },
            [&](int) { w->recordNumberChosen(target); });
    }

    // Walk back far enough first so that both directions have room.
    for (int i = 0; i < runs; ++i)
        w->historyPrev();
    r["historyPrev"] = measure(
        runs, [](int) {}, [&](int) { w->historyPrev(); });
    r["historyNext"] = measure(
        runs, [](int) {}, [&](int) { w->historyNext(); });

    r["addBookmark"] = measure(
        runs, [&](int i) { w->recordNumberChosen(middle - 1000 - i); },
        [&](int) { w->addBookmark(); });
    r["selectBookmark"] = measure(
        runs, [](int) {},
        [&](int i) { w->selectBookmark(bookmarks.value((i * 37) % bookmarks.size())); });
    r["educe"] = measure(
        runs, [](int) {}, [&](int) { PoemExport::write(exportFile, w->exporter()->exportText()); });

    // Typing into 宋's poets. A list's names are normalized when a text is first matched
    // against them: the first key after 唐's poets were filtered pays for that.
    const QStringList names{QStringLiteral("陸游"), QStringLiteral("蘇軾"),
                            QStringLiteral("王安石"), QStringLiteral("楊萬里"),
                            QStringLiteral("范成大")};
    const auto name = [&](int i) { return names[i % names.size()]; };
    r["filter 宋's poets, first key"] = measure(
        runs,
        [&](int) {
            activate(dynasty, tang);
            commit(poet, QStringLiteral("李"));
            closePopup(poet);
            activate(dynasty, song);
        },
        [&](int i) { commit(poet, name(i).left(1)); });
    r["filter 宋's poets, next key"] = measure(
        runs,
        [&](int i) {
            closePopup(poet);
            commit(poet, name(i).left(1));
        },
        [&](int i) { commit(poet, name(i).mid(1, 1)); });
    closePopup(poet);
    const QStringList words{QStringLiteral("春"), QStringLiteral("夜"), QStringLiteral("山"),
                            QStringLiteral("雨"), QStringLiteral("示")};
    r["filter 陸游's poems, first key"] = measure(
        runs,
        [&](int) {
            activate(poet, 0);
            commit(poem, QStringLiteral("詩"));
            closePopup(poem);
            activate(poet, luYou);
        },
        [&](int i) { commit(poem, words[i % words.size()]); });
    closePopup(poem);

    if (switches) {
        // The page's own part of showing a poem, apart from the statements and the panes:
        // laying it out and painting it, each time from an empty page. The poems are
        // those of the actions above; 李白's 靜夜思 is the short one.
        auto *page = w->findChild<PoemPage *>(QStringLiteral("poemPage"));
        for (const auto &[action, id] :
             {std::pair{QStringLiteral("page alone: 靜夜思"), p.jingYeSi},
              std::pair{QStringLiteral("page alone: 秦婦吟"), p.qinFuYin},
              std::pair{QStringLiteral("page alone: 陸游's longest"), p.luYouLongest}}) {
            w->recordNumberChosen(id);
            const QString text = page->text();
            const ShownPoem shown = w->reader()->poem();
            // Painted as the program paints it, when the events are processed; five times
            // the runs, each being short.
            r[action] = measure(
                5 * runs, [&](int) { page->setPoem(QString(), QString(), QString(), QString()); },
                [&](int) { page->setPoem(shown.title, shown.dynasty, shown.poet, text); });
        }

        // 竖排: the switch from the page across with the poem on show, and showing a poem
        // down the page, each from the poem before it; a PDF of the poem as shown.
        const std::pair<QString, int> downPoems[] = {
            {QStringLiteral("靜夜思"), p.jingYeSi},
            {QStringLiteral("秦婦吟"), p.qinFuYin},
            {QStringLiteral("陸游's longest"), p.luYouLongest}};
        for (const auto &[label, id] : downPoems) {
            const int target = id;
            w->recordNumberChosen(target);
            r[QStringLiteral("switch to 竖排: ") + label] = measure(
                runs, [&](int) { w->view()->setVertical(false); },
                [&](int) { w->view()->setVertical(true); });
            r[QStringLiteral("show in 竖排: ") + label] = measure(
                runs, [&](int) { w->recordNumberChosen(target - 1); },
                [&](int) { w->recordNumberChosen(target); });
            w->recordNumberChosen(target);
            const QString pdf = QFileInfo(exportFile).dir().filePath(QStringLiteral("poem.pdf"));
            for (const bool down : {false, true}) {
                w->view()->setVertical(down);
                r[QStringLiteral("PDF ") + (down ? "竖排" : "横排") + ": " + label] = measure(
                    runs, [](int) {}, [&](int) { PdfFile::write(pdf, w->view()->sheets()); });
            }
            w->view()->setVertical(false);
        }

        // Showing a poem with the page and with the plain pane in its place, in turn for
        // each run (which goes first changes from run to run), so that both meet the same
        // load of the machine: the median of the differences is what the page adds. Each
        // starts from another poem, so that the second does not find the first's poem on
        // show.
        const struct
        {
            QString name;
            std::function<void(int)> prepare, act;
        } browse[] = {
            {QStringLiteral("choose a poem"),
             [&](int i) { activate(poem, (i * 397 + 200) % poem->count()); },
             [&](int i) { activate(poem, (i * 397 + 11) % poem->count()); }},
            {QStringLiteral("recordNext (in a poet)"),
             [&](int i) { w->recordNumberChosen(middle + i); }, [&](int) { w->recordNext(); }},
            {QStringLiteral("recordNumber"),
             [&](int i) { w->recordNumberChosen(1 + (i * 7919 + 5000) % p.maxId); },
             [&](int i) { w->recordNumberChosen(1 + (i * 104729) % p.maxId); }},
            {QStringLiteral("show 秦婦吟"), [&](int) { w->recordNumberChosen(p.qinFuYin - 1); },
             [&](int) { w->recordNumberChosen(p.qinFuYin); }},
            {QStringLiteral("show 陸游's longest"),
             [&](int) { w->recordNumberChosen(p.luYouLongest - 1); },
             [&](int) { w->recordNumberChosen(p.luYouLongest); }},
        };
        // Each action with a part of the view on and off in turn: what the part adds.
        const auto pair = [&](const QString &prefix, const std::function<void(bool)> &setOn) {
            for (const auto &b : browse) {
                Timing added;
                for (int i = 0; i < runs; ++i) {
                    double ms[2];
                    for (const bool on : {i % 2 == 1, i % 2 == 0}) {
                        setOn(on);
                        ms[on] = measure(
                                     1, [&](int) { b.prepare(i); }, [&](int) { b.act(i); })
                                     .ms.value(0);
                    }
                    added.ms << ms[1] - ms[0];
                }
                setOn(true);
                r[prefix + b.name] = added;
            }
        };
        pair(QStringLiteral("paired: "), [&](bool paged) { w->view()->setEditing(!paged); });
        w->view()->setEditing(false);
        // The tone marks and the form check, worked out and drawn for each poem shown.
        pair(QStringLiteral("marks: "), [&](bool marks) { w->view()->setToneMarksShown(marks); });
        // The pinyin: chosen and drawn over each poem shown, and 秦婦吟 down the page with it.
        pair(QStringLiteral("pinyin: "), [&](bool on) { w->view()->setPinyinShown(on); });
        w->view()->setPinyinShown(true);
        w->view()->setVertical(true);
        r[QStringLiteral("show in 竖排 with pinyin: 秦婦吟")] = measure(
            runs, [&](int) { w->recordNumberChosen(p.qinFuYin - 1); },
            [&](int) { w->recordNumberChosen(p.qinFuYin); });
        w->view()->setVertical(false);
        w->view()->setPinyinShown(false);

        // Each from freshly filled lists, so that nothing converted before is reused: the
        // Song dynasty's 9,816 poets and 陸游's 9,416 titles, his poem and biography on show.
        DisplayScript *display = w->displayScript();
        // The 查看 menu has loaded both conversions by the time it shows its choices.
        display->isAvailable(DisplayScript::Simplified);
        display->isAvailable(DisplayScript::Traditional);
        const auto fresh = [&](DisplayScript::Script from) {
            display->setScript(from);
            activate(dynasty, tang);
            activate(dynasty, song);
            activate(poet, luYou);
        };
        const struct
        {
            const char *name;
            DisplayScript::Script from, to;
        } steps[] = {{"script 原文 → 简体", DisplayScript::Stored, DisplayScript::Simplified},
                     {"script 简体 → 繁體", DisplayScript::Simplified, DisplayScript::Traditional},
                     {"script 繁體 → 原文", DisplayScript::Traditional, DisplayScript::Stored}};
        for (const auto &step : steps) {
            r[QString::fromUtf8(step.name)] = measure(
                runs, [&](int) { fresh(step.from); }, [&](int) { display->setScript(step.to); });
        }
    }
    delete w;
    w = nullptr;

    // Opening where the reader left off in the two longest lists: a poem of 陸游's, among
    // 宋's 9,816 poets and his 9,416 titles.
    const QString newest = QStringLiteral("2030-01-01 00:00:00");
    run(QStringLiteral("INSERT INTO `%1`.history (dynastyno, poetno, poemno, history) "
                       "SELECT dynastyno, poetno, poemno, ? FROM `%1`.tsc WHERE id = ?")
            .arg(database),
        {newest, p.luYouFirst}, memoryConnection);
    r["start-up at 陸游"] = measure(
        runs,
        [&](int) {
            delete w;
            w = nullptr;
        },
        startUp);
    delete w;
    run(QStringLiteral("DELETE FROM `%1`.history WHERE history = ?").arg(database), {newest},
        memoryConnection);
    return r;
}

bool importPackage(const QString &package, bool reuse)
{
    if (reuse && scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.tsc").arg(benchDb)) > 0) {
        out << "bench: reusing the collection in " << benchDb << Qt::endl;
        return true;
    }
    run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(benchDb));
    run(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin")
            .arg(benchDb));
    QProcess import;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMO_DB_NAME"), benchDb);
    import.setProcessEnvironment(env);
    import.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    import.start(QStringLiteral(LUMO_IMPORT_PATH), {package});
    import.waitForFinished(-1);
    out << "bench: import took " << clock.elapsed() / 1000.0 << " s" << Qt::endl;
    return import.exitStatus() == QProcess::NormalExit && import.exitCode() == 0;
}

// The baseline's database: the five tables with their keys only, no summary tables, and
// history and bookmark as the plain tables they were before readers were told apart. The
// bookmarks keep their unique key: it is what makes an added bookmark one per poem.
bool copyBaseline()
{
    run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(baseDb));
    run(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin")
            .arg(baseDb));
    const std::map<QString, QStringList> secondary{
        {QStringLiteral("tsc"), {}},
        {QStringLiteral("poet"), {}},
        {QStringLiteral("poem"), {QStringLiteral("poem_poet")}}};
    for (const auto &[table, indexes] : secondary) {
        if (!run(QStringLiteral("CREATE TABLE `%1`.%2 LIKE `%3`.%2").arg(baseDb, table, benchDb)))
            return false;
        for (const QString &index : indexes)
            run(QStringLiteral("ALTER TABLE `%1`.%2 DROP INDEX %3").arg(baseDb, table, index));
        run(QStringLiteral("INSERT INTO `%1`.%2 SELECT * FROM `%3`.%2")
                .arg(baseDb, table, benchDb));
    }
    return run(QStringLiteral(
                   "CREATE TABLE `%1`.history (id INT NOT NULL AUTO_INCREMENT, dynastyno "
                   "VARCHAR(16) NOT NULL, poetno VARCHAR(16) NOT NULL, poemno VARCHAR(16) NOT "
                   "NULL, history DATETIME NOT NULL, PRIMARY KEY (id)) ENGINE=InnoDB DEFAULT "
                   "CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin")
                   .arg(baseDb))
        && run(QStringLiteral(
                   "CREATE TABLE `%1`.bookmark (id INT NOT NULL AUTO_INCREMENT, dynastyno "
                   "VARCHAR(16) NOT NULL, poetno VARCHAR(16) NOT NULL, poemno VARCHAR(16) NOT "
                   "NULL, PRIMARY KEY (id), UNIQUE KEY bookmark_poem (dynastyno, poetno, poemno)) "
                   "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_nopad_bin")
                   .arg(baseDb));
}

// 10,000 history entries (time stamps growing with the id) and 500 bookmarks.
void fillMemory(const QString &database, const QString &source = benchDb,
                const QString &connection = admin)
{
    run(QStringLiteral("DELETE FROM `%1`.history").arg(database), {}, connection);
    run(QStringLiteral("DELETE FROM `%1`.bookmark").arg(database), {}, connection);
    run(QStringLiteral("INSERT INTO `%1`.history (dynastyno, poetno, poemno, history) "
                       "SELECT dynastyno, poetno, poemno, "
                       "TIMESTAMP '2026-01-01 00:00:00' + INTERVAL id SECOND "
                       "FROM `%2`.tsc WHERE id % 34 = 7 ORDER BY id LIMIT 10000")
            .arg(database, source),
        {}, connection);
    run(QStringLiteral("INSERT INTO `%1`.bookmark (dynastyno, poetno, poemno) "
                       "SELECT dynastyno, poetno, poemno FROM `%2`.tsc WHERE id % 690 = 3 "
                       "ORDER BY id LIMIT 500")
            .arg(database, source),
        {}, connection);
}

// 底本 switched on the poem on show, each way in turn (painted), and a handout PDF of it
// with the choices a handout opens with (一页 among them), across and down.
std::map<QString, Timing> handoutActions(int runs, const Points &p, const QString &folder)
{
    qputenv("LUMO_DB_NAME", benchDb.toUtf8());
    std::map<QString, Timing> r;
    LumoWidget w(connectDatabase() ? std::make_unique<ReaderCore>() : nullptr, nullptr,
                 "Lumo Widget");
    w.resize(1200, 800);
    w.initialize();
    w.show();
    PoemView *view = w.view();
    const QString pdf = QDir(folder).filePath(QStringLiteral("handout.pdf"));
    for (const auto &[label, id] : handoutPoems(p)) {
        w.recordNumberChosen(id);
        view->setBaseText(BaseText::Choice::Corpus);
        r[QStringLiteral("switch to 选本: ") + label] = measure(
            runs, [&](int) { view->setBaseText(BaseText::Choice::Corpus); },
            [&](int) { view->setBaseText(BaseText::Choice::Anthology); });
        r[QStringLiteral("switch to 全集本: ") + label] = measure(
            runs, [&](int) { view->setBaseText(BaseText::Choice::Anthology); },
            [&](int) { view->setBaseText(BaseText::Choice::Corpus); });
        view->setBaseText(BaseText::Choice::Anthology);
        for (const bool down : {false, true}) {
            view->setVertical(down);
            r[QStringLiteral("handout PDF ") + (down ? "竖排" : "横排") + ": " + label] = measure(
                runs, [](int) {},
                [&](int) { PdfFile::write(pdf, view->sheets(HandoutOptions())); });
        }
        view->setVertical(false);
        // What 一页 adds: the same PDF set at its size, on as many sheets as it takes.
        HandoutOptions full;
        full.onePage = false;
        r[QStringLiteral("PDF 横排 without 一页: ") + label] = measure(
            runs, [](int) {}, [&](int) { PdfFile::write(pdf, view->sheets(full)); });
    }
    view->setBaseText(BaseText::Choice::Corpus);
    return r;
}

void printHandout(const std::map<QString, Timing> &r, const Points &p)
{
    const auto ms = [](double v) { return QString::number(v, 'f', 2); };
    out << "\n| 底本 and the handout PDF (一页, as it opens) | anthology texts | median | slowest |\n";
    out << "|---|---:|---:|---:|\n";
    for (const auto &[label, id] : handoutPoems(p)) {
        const int texts =
            scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.anthology_text a JOIN `%1`.tsc t "
                                  "USING (dynastyno, poetno, poemno) WHERE t.id = ?")
                       .arg(benchDb),
                   {id});
        for (const char *what : {"switch to 选本: ", "switch to 全集本: ", "handout PDF 横排: ",
                                 "handout PDF 竖排: ", "PDF 横排 without 一页: "}) {
            const Timing &t = r.at(QString::fromUtf8(what) + label);
            out << "| " << QString::fromUtf8(what) << label << " | " << texts << " | "
                << ms(t.median()) << " | " << ms(t.slowest()) << " |\n";
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("LUMO_RANDOM_SEED", "2026");
    BenchProcess::prepare();
    QApplication app(argc, argv);
    QTranslator translator;
    BenchProcess::translate(app, translator);

    QString package =
        QDir::homePath() + QStringLiteral("/.cache/lumo/poetry/node_modules/chinese-poetry");
    if (qEnvironmentVariableIsSet("LUMO_POETRY_PACKAGE"))
        package = qEnvironmentVariable("LUMO_POETRY_PACKAGE");
    int runs = 20;
    bool reuse = false;
    bool baseline = true;
    bool handoutOnly = false;
    QString readerConfig;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--package") && i + 1 < args.size())
            package = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--reuse"))
            reuse = true;
        else if (args[i] == QLatin1String("--no-baseline"))
            baseline = false;
        else if (args[i] == QLatin1String("--handout"))
            handoutOnly = true;
        else if (args[i] == QLatin1String("--reader-config") && i + 1 < args.size())
            readerConfig = args[++i];
    }

    if (!BenchProcess::openServer(admin, out))
        return 1;
    if (!importPackage(package, reuse) || !copyBaseline())
        return 1;
    fillMemory(benchDb);
    fillMemory(baseDb);

    Points points;
    points.luYouFirst = scalar(
        QStringLiteral("SELECT MIN(id) FROM `%1`.tsc WHERE dynasty = ? AND poet = ?").arg(benchDb),
        {QStringLiteral("宋"), QStringLiteral("陸游")});
    points.luYouLast = scalar(
        QStringLiteral("SELECT MAX(id) FROM `%1`.tsc WHERE dynasty = ? AND poet = ?").arg(benchDb),
        {QStringLiteral("宋"), QStringLiteral("陸游")});
    points.maxId = scalar(QStringLiteral("SELECT MAX(id) FROM `%1`.tsc").arg(benchDb));
    points.qinFuYin =
        scalar(QStringLiteral("SELECT MIN(id) FROM `%1`.tsc WHERE poet = ? AND caption LIKE ?")
                   .arg(benchDb),
               {QStringLiteral("韋莊"), QStringLiteral("秦婦吟%")});
    points.jingYeSi = scalar(
        QStringLiteral("SELECT MIN(id) FROM `%1`.tsc WHERE poet = ? AND caption = ?").arg(benchDb),
        {QStringLiteral("李白"), QStringLiteral("靜夜思")});
    const auto first = [](const char *poet, const char *title) {
        return scalar(QStringLiteral("SELECT MIN(id) FROM `%1`.tsc WHERE poet = ? AND caption = ?")
                          .arg(benchDb),
                      {QString::fromUtf8(poet), QString::fromUtf8(title)});
    };
    points.huangHeLou = first("崔顥", "黃鶴樓");
    points.changHenGe = first("白居易", "長恨歌");
    points.chunWang = first("杜甫", "春望");
    points.chunJiang = first("張若虛", "春江花月夜");
    points.luYouLongest =
        scalar(QStringLiteral("SELECT t.id FROM `%1`.tsc t JOIN `%1`.poem p USING (id) "
                              "WHERE t.dynasty = ? AND t.poet = ? "
                              "ORDER BY CHAR_LENGTH(p.content) DESC, t.id LIMIT 1")
                   .arg(benchDb),
               {QStringLiteral("宋"), QStringLiteral("陸游")});

    QTemporaryDir tmp;
    const QString exportFile = tmp.filePath(QStringLiteral("poem.txt"));
    if (handoutOnly) {
        out << "\n" << runs << " runs each, milliseconds\n";
        printHandout(handoutActions(runs, points, tmp.path()), points);
        return 0;
    }
    const StoreQueries &indexed = StoreQueries::indexed();
    const Results ours =
        runActions(indexed, benchDb, runs, points, exportFile, DisplayScript::Stored, true);
    // From the same history and bookmarks as the first run.
    fillMemory(benchDb);
    const Results simplified =
        runActions(indexed, benchDb, runs, points, exportFile, DisplayScript::Simplified, false);
    fillMemory(benchDb);
    const Results pane =
        runActions(indexed, benchDb, runs, points, exportFile, DisplayScript::Stored, false, true);
    fillMemory(benchDb);
    const Results unmarked = runActions(indexed, benchDb, runs, points, exportFile,
                                        DisplayScript::Stored, false, false, false);
    const std::map<QString, Timing> handout = handoutActions(runs, points, tmp.path());
    const long oursPeak = BenchProcess::peakMegabytes();
    const BaselineQueries plain;
    const Results base = baseline
        ? runActions(plain, baseDb, runs, points, exportFile, DisplayScript::Stored, false)
        : Results();
    // The same as the reader of a shared server, over TCP with TLS, in rounds that take turns
    // with the private instance's own, so that both meet the machine as it is at the time.
    Results shared;
    Results besideShared;
    QString sharedDb;
    QTemporaryDir sharedHome;
    const QByteArray privateConfig = qgetenv("XDG_CONFIG_HOME");
    if (!readerConfig.isEmpty()) {
        if (!BenchProcess::useReaderSettings(readerConfig, sharedHome, out))
            return 1;
        const DbSettings settings = DbSettings::load();
        sharedDb = settings.name;
        memoryConnection = QStringLiteral("bench_shared_reader");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), memoryConnection);
        settings.applyTo(db);
        if (!db.open()) {
            out << "bench: cannot reach the shared server: " << db.lastError().text() << Qt::endl;
            return 1;
        }
        // The points were found in the private copy: the same import's ids.
        QSqlQuery last = Sql::run(QStringLiteral("SELECT MAX(id) FROM tsc"), {}, memoryConnection);
        if (!last.next() || last.value(0).toInt() != points.maxId) {
            out << "bench: the shared server holds another collection than " << benchDb << Qt::endl;
            return 1;
        }
        const QByteArray sharedConfig = qgetenv("XDG_CONFIG_HOME");
        const QString sharedMemory = memoryConnection;
        const auto add = [](Results &to, const Results &from) {
            for (const auto &[action, timing] : from) {
                to[action].ms << timing.ms;
                to[action].statements = timing.statements;
            }
        };
        const int rounds = std::min(runs, 5);
        for (int round = 0; round < rounds; ++round) {
            const int n = runs / rounds + (round < runs % rounds ? 1 : 0);
            qputenv("XDG_CONFIG_HOME", privateConfig);
            memoryConnection = admin;
            fillMemory(benchDb);
            add(besideShared,
                runActions(indexed, benchDb, n, points, exportFile, DisplayScript::Stored, false));
            qputenv("XDG_CONFIG_HOME", sharedConfig);
            memoryConnection = sharedMemory;
            fillMemory(sharedDb, sharedDb, memoryConnection);
            add(shared,
                runActions(indexed, sharedDb, n, points, exportFile, DisplayScript::Stored, false));
        }
    }

    const QStringList order{QStringLiteral("start-up"),
                            QStringLiteral("start-up at 陸游"),
                            QStringLiteral("choose 宋"),
                            QStringLiteral("choose 陸游"),
                            QStringLiteral("choose 陸游: the list's data alone"),
                            QStringLiteral("choose a poem"),
                            QStringLiteral("recordFirst"),
                            QStringLiteral("recordPrev (in a poet)"),
                            QStringLiteral("recordNext (in a poet)"),
                            QStringLiteral("recordNext (next poet)"),
                            QStringLiteral("recordLast"),
                            QStringLiteral("recordRandom"),
                            QStringLiteral("recordNumber"),
                            QStringLiteral("show 秦婦吟"),
                            QStringLiteral("show 陸游's longest"),
                            QStringLiteral("historyPrev"),
                            QStringLiteral("historyNext"),
                            QStringLiteral("addBookmark"),
                            QStringLiteral("selectBookmark"),
                            QStringLiteral("educe"),
                            QStringLiteral("filter 宋's poets, first key"),
                            QStringLiteral("filter 宋's poets, next key"),
                            QStringLiteral("filter 陸游's poems, first key")};

    const auto ms = [](double v) { return QString::number(v, 'f', 2); };
    out << "\n"
        << runs << " runs each, milliseconds (median / slowest), SQL statements per action;"
        << " ours as stored (原文) and in simplified script (简体), and as stored with the plain"
        << " text pane in the page's place (pane); page − pane: what the page adds; as stored with"
        << " 标注平仄 off (marks off); marks on − off: what the tone marks add\n\n";
    out << "| action | 原文 median | 原文 slowest | 简体 median | 简体 slowest | pane median | page − pane | marks off median | marks on − off | ours SQL | baseline median | baseline slowest | baseline SQL | baseline / ours |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const QString &action : order) {
        const Timing &a = ours.at(action);
        const Timing &s = simplified.at(action);
        const Timing &t = pane.at(action);
        const Timing &u = unmarked.at(action);
        const Timing b = base.count(action) ? base.at(action) : Timing();
        // The script never changes what is asked of the server.
        const QString sql = a.statements == s.statements
            ? QString::number(a.statements)
            : QStringLiteral("%1 / %2").arg(a.statements).arg(s.statements);
        out << "| " << action << " | " << ms(a.median()) << " | " << ms(a.slowest()) << " | "
            << ms(s.median()) << " | " << ms(s.slowest()) << " | " << ms(t.median()) << " | "
            << ms(a.median() - t.median()) << " | " << ms(u.median()) << " | "
            << ms(a.median() - u.median()) << " | " << sql << " | " << ms(b.median()) << " | "
            << ms(b.slowest()) << " | " << b.statements << " | "
            << QString::number(a.median() > 0 ? b.median() / a.median() : 0, 'f', 1) << "× |\n";
    }
    out << "\n| switch of the display script (宋 and 陸游 listed) | median | slowest | SQL |\n";
    out << "|---|---:|---:|---:|\n";
    for (const char *name : {"script 原文 → 简体", "script 简体 → 繁體", "script 繁體 → 原文"}) {
        const Timing &t = ours.at(QString::fromUtf8(name));
        out << "| " << QString::fromUtf8(name).mid(7) << " | " << ms(t.median()) << " | "
            << ms(t.slowest()) << " | " << t.statements << " |\n";
    }
    for (const auto &[heading, prefix] :
         {std::pair{"what the page adds, page and pane in turn", "paired: "},
          std::pair{"what the tone marks add, marks on and off in turn", "marks: "},
          std::pair{"what the pinyin adds, pinyin on and off in turn", "pinyin: "}}) {
        out << "\n| " << QString::fromUtf8(heading) << " | median of the differences | largest |\n";
        out << "|---|---:|---:|\n";
        for (const char *name : {"choose a poem", "recordNext (in a poet)", "recordNumber",
                                 "show 秦婦吟", "show 陸游's longest"}) {
            const Timing &t = ours.at(QString::fromUtf8(prefix) + QString::fromUtf8(name));
            out << "| " << QString::fromUtf8(name) << " | " << ms(t.median()) << " | "
                << ms(t.slowest()) << " |\n";
        }
    }
    out << "\n| the page alone: laid out and painted | median | slowest | characters |\n";
    out << "|---|---:|---:|---:|\n";
    for (const auto &[name, id] :
         {std::pair{"靜夜思", points.jingYeSi}, std::pair{"秦婦吟", points.qinFuYin},
          std::pair{"陸游's longest", points.luYouLongest}}) {
        const Timing &t = ours.at(QStringLiteral("page alone: ") + QString::fromUtf8(name));
        out << "| " << QString::fromUtf8(name) << " | " << ms(t.median()) << " | "
            << ms(t.slowest()) << " | "
            << scalar(QStringLiteral("SELECT CHAR_LENGTH(content) FROM `%1`.poem WHERE id = ?")
                          .arg(benchDb),
                      {id})
            << " |\n";
    }
    out << "\n| 竖排 and PDF (one poem, with notes and biography) | median | slowest |\n";
    out << "|---|---:|---:|\n";
    for (const char *name : {"靜夜思", "秦婦吟", "陸游's longest"}) {
        for (const char *what :
             {"switch to 竖排: ", "show in 竖排: ", "PDF 横排: ", "PDF 竖排: "}) {
            const Timing &t = ours.at(QString::fromUtf8(what) + QString::fromUtf8(name));
            out << "| " << QString::fromUtf8(what) << QString::fromUtf8(name) << " | "
                << ms(t.median()) << " | " << ms(t.slowest()) << " |\n";
        }
    }
    {
        const Timing &t = ours.at(QStringLiteral("show in 竖排 with pinyin: 秦婦吟"));
        out << "| show in 竖排 with pinyin: 秦婦吟 | " << ms(t.median()) << " | " << ms(t.slowest())
            << " |\n";
    }
    printHandout(handout, points);
    if (!shared.empty()) {
        out << "\nThe reader of a shared server (" << DbSettings::load().server()
            << ", TLS) against the private instance, as stored (原文), " << runs
            << " runs each, in rounds that take turns, milliseconds\n\n";
        out << "| action | private median | shared median | shared slowest | shared / private |\n";
        out << "|---|---:|---:|---:|---:|\n";
        double worst = 0;
        for (const QString &action : order) {
            const Timing &a = besideShared.at(action);
            const Timing &t = shared.at(action);
            const double ratio = a.median() > 0 ? t.median() / a.median() : 0;
            worst = std::max(worst, ratio);
            out << "| " << action << " | " << ms(a.median()) << " | " << ms(t.median()) << " | "
                << ms(t.slowest()) << " | " << QString::number(ratio, 'f', 2) << "× |\n";
        }
        out << "\nlargest ratio of the medians: " << QString::number(worst, 'f', 2)
            << "× (goal <= 1.5×)\n";
    }
    out << "\npeak memory: " << oursPeak << " MB after our two runs, "
        << BenchProcess::peakMegabytes()
        << " MB after both (maximum resident set of this process)\n";
    return 0;
}
