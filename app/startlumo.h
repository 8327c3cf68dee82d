#pragma once

class LumoMainWindow;
class QApplication;
class QTranslator;

// Everything the entry function does between creating the application and running its
// event loop: Qt's Chinese translation, Lumo's private database when the settings lead
// to it, the main window, its title, the quit rule.
// The translator must outlive the returned window's use.
LumoMainWindow *startLumo(QApplication &app, QTranslator &translator);
