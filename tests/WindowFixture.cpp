/*
 * Builds the main window on a reader connection, finds its menus, entries and labels for a test,
 * and afterwards undoes what the test changed. Variables and settings meant for the window have to
 * be in place before build(), and the lookups need build() to have run, since they use window and
 * browser unchecked. A search by text gives the first match, or null. reset() takes the window
 * down first, then restores the variables and removes the settings file.
 */
#include "tests/WindowFixture.h"
#include "app/connectdatabase.h"

#include "browser/LumoWidget.h"
#include "mainwindow/LumoMainWindow.h"
#include "mainwindow/WindowSettings.h"
#include "tests/ConfigHome.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

WindowFixture::WindowFixture() = default;

WindowFixture::~WindowFixture()
{
    // The window before the settings folder that it may still write to.
    destroyWindow();
    restoreVariables();
}

void WindowFixture::build()
{
    // The one place where these tests make a window.
    window = std::make_unique<LumoMainWindow>(connectReader(), nullptr, "Lumo Main Window");
    // The window owns the browser; this pointer only borrows it.
    browser = window->findChild<LumoWidget *>(QStringLiteral("Lumo Widget"));
    QVERIFY(browser);
    QCOMPARE(window->centralWidget(), browser);
}

PoemView *WindowFixture::view() const
{
    return browser->view();
}

ExportController *WindowFixture::exporter() const
{
    return browser->exporter();
}

void WindowFixture::buildExposed()
{
    build();
    // Nothing here calls show(), so the wait depends on the window showing itself.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void WindowFixture::destroyWindow()
{
    window.reset();
    // The browser died with its window, so the pointer must not outlive it.
    browser = nullptr;
}

void WindowFixture::reset()
{
    destroyWindow();
    restoreVariables();
    QFile::remove(WindowSettings::path());
}

bool WindowFixture::ownSettings()
{
    config = std::make_unique<ConfigHome>();
    home = config->path();
    return config->isValid();
}

void WindowFixture::settingsFrom(const QString &configHome)
{
    // Set directly and not through setVariable(), so restoreVariables() puts back only those that
    // setVariable() had noted earlier.
    for (const char *variable : {"LUMO_DB_NAME", "LUMO_DB_USER", "LUMO_DB_PASSWORD", "LUMO_DB_HOST",
                                 "LUMO_DB_PORT", "LUMO_DB_SOCKET"})
        qunsetenv(variable);
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    home = configHome;
}

QString WindowFixture::configFile(const QString &name) const
{
    return home + QStringLiteral("/lumo/") + name;
}

void WindowFixture::setVariable(const char *name, const QByteArray &value)
{
    const QByteArray key(name);
    // Only the first call for a name notes the old value. If a variable is unset and a test sets
    // it to "a" and then "b", the note stays "none" and restoring unsets it, instead of bringing
    // back "a".
    if (!variables.contains(key)) {
        std::optional<QByteArray> before;
        // Tells an unset variable from one set to nothing, which qgetenv() alone would not.
        if (qEnvironmentVariableIsSet(name))
            before = qgetenv(name);
        variables.insert(key, before);
    }
    qputenv(name, value);
}

void WindowFixture::restoreVariables()
{
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
    variables.clear();
}

QMenu *WindowFixture::menu(const QString &title) const
{
    for (QAction *a : window->menuBar()->actions()) {
        // The text includes the mnemonic, as in "书签(&B)".
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

QAction *WindowFixture::action(const QString &statusTip) const
{
    for (QAction *m : window->menuBar()->actions()) {
        // Looks one level deep, not into submenus, and expects each entry of the menu bar to have
        // a menu.
        for (QAction *a : m->menu()->actions()) {
            if (a->statusTip() == statusTip)
                return a;
        }
    }
    return nullptr;
}

QAction *WindowFixture::entry(const QString &text) const
{
    for (QAction *m : window->menuBar()->actions()) {
        if (QAction *a = entry(m->menu(), text))
            return a;
    }
    return nullptr;
}

QAction *WindowFixture::entry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QList<QAction *> WindowFixture::bookmarkEntries() const
{
    // Skips positions 0 to 3: a menu of six actions yields the last two, one of four an empty
    // list.
    return menu(QStringLiteral("书签(&B)"))->actions().mid(4);
}

QStringList WindowFixture::bookmarkTexts() const
{
    QStringList texts;
    for (const QAction *a : bookmarkEntries())
        texts << a->text();
    return texts;
}

QString WindowFixture::entryText(const QAction *a)
{
    // The dash keeps separators visible when a whole menu is compared, as in "A", "-", "B".
    return a->isSeparator() ? QStringLiteral("-") : a->text();
}

QStringList WindowFixture::entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << entryText(a);
    return texts;
}

QStringList WindowFixture::statusBarTexts() const
{
    QStringList texts;
    // The search also reaches labels nested inside other widgets of the status bar, and hidden
    // ones.
    for (const QLabel *label : window->statusBar()->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

QStringList WindowFixture::items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}
