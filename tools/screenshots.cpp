// The screenshots of docs/images, taken of the main window as the program builds it, on
// the collection that the settings name (scripts/screenshots imports it into a server of
// its own and runs this under Xvfb):
//
//   lumo-screenshots FOLDER
//
// It drives the window only as a reader would: its actions, found by their text or object
// name, its search field, and keys. So it takes no part in how the window is built inside.

#include "app/startlumo.h"
#include "mainwindow/LumoMainWindow.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <functional>

namespace {

QTextStream err(stderr);

// Lets the window work (paint, read, count) for a while.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits until the condition holds, at most the time-out; says whether it held.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        settle(50);
    }
    return true;
}

// An action by its object name, its text or its tip: "上一首(&P)" is in two menus, their
// tips tell them apart.
QAction *action(QWidget *window, const QString &name)
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->objectName() == name || a->text() == name || a->toolTip() == name)
            return a;
    }
    err << "lumo-screenshots: no action " << name << Qt::endl;
    return nullptr;
}

bool trigger(QWidget *window, const QString &name)
{
    QAction *a = action(window, name);
    if (!a)
        return false;
    a->trigger();
    settle(300);
    return true;
}

void press(QWidget *target, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// A query typed into the search field and sent with Enter; true once its rows are shown
// and counted.
bool search(QWidget *window, const QString &query)
{
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("search"));
    auto *results = window->findChild<QTreeView *>(QStringLiteral("results"));
    auto *status = window->findChild<QLabel *>(QStringLiteral("searchStatus"));
    if (!field || !results || !status) {
        err << "lumo-screenshots: no search field or results" << Qt::endl;
        return false;
    }
    if (!waitFor([field] { return field->isEnabled(); })) {
        err << "lumo-screenshots: search is unavailable: " << field->placeholderText() << Qt::endl;
        return false;
    }
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
    field->insert(query);
    press(field, Qt::Key_Return);
    const bool shown = waitFor([results, status] {
        return results->model()->rowCount() > 0 && status->text().contains(QChar(0x5171));
    });
    if (!shown)
        err << "lumo-screenshots: no results for " << query << Qt::endl;
    settle(300);
    return shown;
}

// The first result opened as a reader opens it: Down from the field, then Enter.
bool openFirstResult(QWidget *window)
{
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("search"));
    auto *results = window->findChild<QTreeView *>(QStringLiteral("results"));
    press(field, Qt::Key_Down);
    settle(100);
    press(results, Qt::Key_Return);
    settle(500);
    return true;
}

void closeDock(QWidget *window, const QString &name)
{
    if (auto *dock = window->findChild<QDockWidget *>(name))
        dock->close();
    settle(300);
}

bool save(QWidget *window, const QDir &folder, const QString &name)
{
    settle(500);
    const QString path = folder.filePath(name);
    // The strongest compression: the images go into the repository.
    if (!window->grab().save(path, "PNG", 0)) {
        err << "lumo-screenshots: cannot write " << path << Qt::endl;
        return false;
    }
    QTextStream(stdout) << path << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        err << "usage: lumo-screenshots FOLDER" << Qt::endl;
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QTranslator translator;
    LumoMainWindow *window = startLumo(app, translator);
    window->showNormal();
    window->resize(1120, 720);
    settle(1500);

    bool ok = true;
    // 春望, a regulated verse that keeps its form: the page across with its tone marks.
    // One step on and back shows it again without the searched words' marks.
    ok = ok && search(window, QStringLiteral("国破山河在")) && openFirstResult(window);
    ok = ok && trigger(window, QStringLiteral("下一首记录"))
        && trigger(window, QStringLiteral("上一首记录"));
    closeDock(window, QStringLiteral("searchDock"));
    press(window->findChild<QLineEdit *>(QStringLiteral("search")), Qt::Key_Escape);
    ok = ok && save(window, folder, QStringLiteral("page.png"));

    ok = ok && trigger(window, QStringLiteral("竖排"))
        && save(window, folder, QStringLiteral("vertical.png"));
    ok = ok && trigger(window, QStringLiteral("横排"));

    // Two words: their results, the first opened with the words marked.
    ok = ok && search(window, QStringLiteral("明月 故乡")) && openFirstResult(window);
    ok = ok && save(window, folder, QStringLiteral("search.png"));

    // Where 明月 lives in the whole collection: the counts and the rows in context, once
    // they are whole.
    ok = ok && search(window, QStringLiteral("明月"));
    closeDock(window, QStringLiteral("searchDock"));
    ok = ok && trigger(window, QStringLiteral("用例(&U)"));
    auto *kwic = window->findChild<QAbstractItemView *>(QStringLiteral("kwic"));
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("concordanceProgress"));
    ok = ok && kwic && progress && waitFor([kwic, progress] {
             return kwic->model() && kwic->model()->rowCount() > 0 && !progress->isVisible();
         });
    ok = ok && save(window, folder, QStringLiteral("concordance.png"));

    window->close();
    delete window;
    return ok ? 0 : 1;
}
