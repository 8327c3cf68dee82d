#include "mainwindow/WindowSettings.h"

#include "browser/PaneZoom.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

const QString group = QStringLiteral("window");

QStringList numbers(const QList<int> &sizes)
{
    QStringList list;
    for (int size : sizes)
        list << QString::number(size);
    return list;
}

} // namespace

QString WindowSettings::path()
{
    // Beside lumo.conf, honouring XDG_CONFIG_HOME as the database settings do.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/lumo/window.conf");
}

WindowSettings WindowSettings::load()
{
    WindowSettings s;
    QSettings file(path(), QSettings::IniFormat);
    file.beginGroup(group);
    // A value of another type reads as bytes that restoreGeometry and restoreState refuse.
    s.geometry = file.value(QStringLiteral("geometry")).toByteArray();
    s.state = file.value(QStringLiteral("state")).toByteArray();
    s.poemSplit = validSplit(file.value(QStringLiteral("poemSplit")).toStringList());
    s.notesSplit = validSplit(file.value(QStringLiteral("notesSplit")).toStringList());
    s.script = DisplayScript::fromName(file.value(QStringLiteral("script")).toString());
    bool ok = false;
    const qlonglong zoom = file.value(QStringLiteral("zoomStep")).toString().trimmed().toLongLong(&ok);
    s.zoomStep = ok ? int(std::clamp<qlonglong>(zoom, PaneZoom::minStep, PaneZoom::maxStep)) : 0;
    file.endGroup();
    return s;
}

bool WindowSettings::save() const
{
    QSettings file(path(), QSettings::IniFormat);
    file.beginGroup(group);
    file.setValue(QStringLiteral("geometry"), geometry);
    file.setValue(QStringLiteral("state"), state);
    file.setValue(QStringLiteral("poemSplit"), numbers(poemSplit));
    file.setValue(QStringLiteral("notesSplit"), numbers(notesSplit));
    file.setValue(QStringLiteral("script"), DisplayScript::name(script));
    file.setValue(QStringLiteral("zoomStep"), zoomStep);
    file.endGroup();
    file.sync();
    return file.status() == QSettings::NoError;
}

QList<int> WindowSettings::validSplit(const QStringList &sizes)
{
    if (sizes.size() != 2)
        return {};
    QList<int> split;
    for (const QString &text : sizes) {
        bool ok = false;
        const qlonglong size = text.trimmed().toLongLong(&ok);
        if (!ok)
            return {};
        split << int(std::clamp<qlonglong>(size, 0, maxPaneSize));
    }
    if (split.at(0) == 0 && split.at(1) == 0)
        return {};
    return split;
}

bool WindowSettings::isReachable(const QRect &frame, const QList<QRect> &screens)
{
    if (!frame.isValid())
        return false;
    for (const QRect &screen : screens) {
        const QRect common = frame.intersected(screen);
        if (common.width() >= std::min(frame.width(), 100)
            && common.height() >= std::min(frame.height(), 50)
            && frame.top() >= screen.top() && frame.top() <= screen.bottom() - 20)
            return true;
    }
    return false;
}
