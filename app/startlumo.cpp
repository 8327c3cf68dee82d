#include "app/startlumo.h"

#include "app/InstanceStart.h"
#include "app/connectdatabase.h"
#include "mainwindow/LumoMainWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

LumoMainWindow *startLumo(QApplication &app, QTranslator &translator)
{
    // Qt's own (qt6-translations-l10n), so that Qt's dialogs speak Chinese wherever the
    // program is started; never a file of the working directory, which anyone who can
    // write there would choose.
    (void)translator.load(QStringLiteral("qt_zh_CN.qm"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Installed even when empty: an untranslated dialog is no reason to stop.
    app.installTranslator(&translator);

    // The desktop entry's name: the desktop shows the window with that entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMO_APP_ID));
    // Lumo's own database first, so that the window connects to it as from a terminal.
    InstanceStart::run();

    // Without a connection the window opens all the same, with its empty notice.
    auto *window = new LumoMainWindow(connectReader(), nullptr, "Lumo Main Window");
    window->setWindowTitle(QStringLiteral("Lumo"));
    window->show();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    return window;
}
