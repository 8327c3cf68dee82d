#pragma once

#include <QList>

class QApplication;
class QString;
class QTemporaryDir;
class QTextStream;
class QTranslator;

// What every benchmark program does alike: it runs offscreen, quiet about the offscreen
// platform's notes (it has no window manager to hand a window's size hints to, nor a
// keyboard for a popup to grab, and says so each time a window or a popup is shown; every
// other message is passed on), installs Qt's Chinese translation as the program does, and
// reaches the server as administrator of its scratch databases, and reports its
// peak memory.
class BenchProcess
{
public:
    // Before the QApplication is made.
    static void prepare();
    static void translate(QApplication &app, QTranslator &translator);
    // Opens a connection under this name to the server of the settings, on no database in
    // particular; says why on `out` when it cannot.
    static bool openServer(const QString &connection, QTextStream &out);
    // From now on the reader's connections use the settings of FILE (a reader's lumo.conf
    // that lumo-db add-reader wrote for a shared server): copied with its CA into a lumo/
    // folder of `home`, which becomes XDG_CONFIG_HOME; LUMO_DB_NAME no longer overrides.
    static bool useReaderSettings(const QString &file, const QTemporaryDir &home, QTextStream &out);
    // The maximum resident set of this process so far, in megabytes.
    static long peakMegabytes();
    // The median of some timings; 0 of none.
    static double median(QList<double> values);
};
