#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ConfigHome;
class ExportController;
class LumoMainWindow;
class LumoWidget;
class PoemView;
class QAction;
class QComboBox;
class QMenu;

// The main window as the window tests reach into it: built in one place, its menus and
// entries found by the texts the reader sees, its lists and status labels read, and the
// settings and variables it reads put back between tests. A test class derives from it
// beside QObject and calls reset() from its cleanup().
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();

protected:
    // A new window and its browser, in place of the one before.
    void build();
    // The same, once the window is on the screen.
    void buildExposed();
    // Destroys the window without closing it, so that it saves nothing.
    void destroyWindow();
    // Between tests: no window, the variables set by setVariable as they were, and no
    // window settings for the next test to open with.
    void reset();

    // Settings of the program's own, which start with a copy of the test server's
    // lumo.conf; false when they could not be made.
    bool ownSettings();
    // The settings in configHome alone: no LUMO_DB_* variable overrides its lumo.conf.
    void settingsFrom(const QString &configHome);
    // A file of the settings folder: <config home>/lumo/<name>.
    QString configFile(const QString &name) const;
    // For this test only: reset() and restoreVariables() set it back.
    void setVariable(const char *name, const QByteArray &value);
    void restoreVariables();

    QMenu *menu(const QString &title) const;
    // A menu entry by its descriptive text (the status bar's), or by its own text.
    QAction *action(const QString &statusTip) const;
    QAction *entry(const QString &text) const;
    static QAction *entry(const QMenu *menu, const QString &text);
    // The bookmark menu's entries, after its three commands and the separator.
    QList<QAction *> bookmarkEntries() const;
    QStringList bookmarkTexts() const;
    // A menu's entries as "-" for a separator, else their text.
    static QString entryText(const QAction *a);
    static QStringList entryTexts(const QMenu *menu);
    // The status bar's labels, in the order the window made them.
    QStringList statusBarTexts() const;
    static QStringList items(const QComboBox *box);
    // The browser's poem view (page, panes, zoom) and its way out to files.
    PoemView *view() const;
    ExportController *exporter() const;

    std::unique_ptr<LumoMainWindow> window;
    LumoWidget *browser = nullptr;

private:
    std::unique_ptr<ConfigHome> config;
    QString home;
    // The values before setVariable, none where the variable was not set.
    QMap<QByteArray, std::optional<QByteArray>> variables;
};
