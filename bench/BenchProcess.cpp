/*
 * Sets up and measures a benchmark process through its environment, Qt's message handler and its
 * database connections. The order of calls matters: prepare comes before the QApplication, and
 * useReaderSettings before the reader's settings are loaded, since it works by changing
 * environment variables. The message filter and the handler behind it serve the whole process.
 */
#include "bench/BenchProcess.h"

#include <algorithm>

#include "db/DbSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>
#include <QtGlobal>

#include <sys/resource.h>

namespace {

QtMessageHandler passOn = nullptr;

void withoutPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QStringList notes{
        QStringLiteral("This plugin does not support propagateSizeHints()"),
        QStringLiteral("This plugin does not support raise()"),
        QStringLiteral("This plugin does not support grabbing the keyboard")};
    // Compared as whole strings: a note that differs by one character is passed on.
    if (notes.contains(message))
        return;
    passOn(type, context, message);
}

} // namespace

void BenchProcess::prepare()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // To be called once: a second call would get the filter itself back as passOn, and it would
    // then call itself without end.
    passOn = qInstallMessageHandler(withoutPlatformNotes);
}

void BenchProcess::translate(QApplication &app, QTranslator &translator)
{
    // As in the program: every name read from the database passes Qt's translation look-up.
    if (translator.load(QStringLiteral("qt_zh_CN.qm"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

bool BenchProcess::openServer(const QString &connection, QTextStream &out)
{
    DbSettings settings = DbSettings::load();
    // With a name set, the open would fail where that database does not exist yet.
    settings.name.clear();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
    settings.applyTo(db);
    if (db.open())
        return true;
    out << "bench: cannot reach the server: " << db.lastError().text() << Qt::endl;
    return false;
}

bool BenchProcess::useReaderSettings(const QString &file, const QTemporaryDir &home,
                                     QTextStream &out)
{
    const DbSettings reader = DbSettings::load(file);
    const QString folder = home.filePath(QStringLiteral("lumo"));
    // QFile::copy does not overwrite, so a `home` that already holds a lumo.conf ends here with
    // false.
    if (!QDir().mkpath(folder) || !QFile::copy(file, folder + QStringLiteral("/lumo.conf"))) {
        out << "bench: cannot copy the reader's settings " << file << Qt::endl;
        return false;
    }
    // A CA named without a folder is found beside the copy too.
    if (!reader.sslCa.isEmpty()) {
        const QString beside = folder + QLatin1Char('/') + QFileInfo(reader.sslCa).fileName();
        if (!QFileInfo::exists(beside))
            QFile::copy(reader.sslCa, beside);
    }
    // The variable keeps pointing into `home`, which must outlive every later load of these
    // settings.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qunsetenv("LUMO_DB_NAME");
    return true;
}

long BenchProcess::peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return usage.ru_maxrss / 1024;
}

double BenchProcess::median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // 4, 1, 3, 2 are sorted to 1, 2, 3, 4 and give (2 + 3) / 2 = 2.5; 4, 1, 3 give 3.
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}
