#include "mainwindow/WindowSettings.h"

#include "browser/PaneZoom.h"

#include <QDataStream>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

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
    if (!isGeometry(s.geometry))
        s.geometry.clear();
    s.state = file.value(QStringLiteral("state")).toByteArray();
    // A value out of its range was not written by Lumo: nothing says the nearest limit is
    // what the reader meant, so it gives way to the default, and the file is written back.
    bool replaced = false;
    const auto split = [&](const QString &key) {
        const QVariant kept = file.value(key);
        const QList<int> sizes = validSplit(kept.toStringList());
        replaced = replaced || (kept.isValid() && sizes.isEmpty());
        return sizes;
    };
    s.poemSplit = split(QStringLiteral("poemSplit"));
    s.notesSplit = split(QStringLiteral("notesSplit"));
    s.script = DisplayScript::fromName(file.value(QStringLiteral("script")).toString());
    const QVariant zoomKept = file.value(QStringLiteral("zoomStep"));
    bool ok = false;
    const qlonglong zoom = zoomKept.toString().trimmed().toLongLong(&ok);
    if (ok && zoom >= PaneZoom::minStep && zoom <= PaneZoom::maxStep)
        s.zoomStep = int(zoom);
    else
        replaced = replaced || zoomKept.isValid();
    s.exportFolder = file.value(QStringLiteral("exportFolder")).toString();
    // Anything but "vertical" is the page across, the default.
    s.vertical =
        file.value(QStringLiteral("direction")).toString().trimmed() == QLatin1String("vertical");
    // Anything but a plain false leaves the marks on, as they are at first.
    const QString marks = file.value(QStringLiteral("toneMarks")).toString().trimmed();
    s.toneMarks = marks.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    // Anything but "anthology" is the collection's text, the default.
    s.baseText = BaseText::fromName(file.value(QStringLiteral("baseText")).toString());
    // Only a plain true turns the pinyin on.
    s.pinyin = file.value(QStringLiteral("pinyin"))
                   .toString()
                   .trimmed()
                   .compare(QLatin1String("true"), Qt::CaseInsensitive)
        == 0;
    file.endGroup();
    s.handout = HandoutOptions::read(file);
    if (replaced)
        s.save();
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
    file.setValue(QStringLiteral("direction"),
                  vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
    file.setValue(QStringLiteral("toneMarks"), toneMarks);
    file.setValue(QStringLiteral("baseText"), BaseText::name(baseText));
    file.setValue(QStringLiteral("pinyin"), pinyin);
    if (!exportFolder.isEmpty())
        file.setValue(QStringLiteral("exportFolder"), exportFolder);
    file.endGroup();
    handout.write(file);
    file.sync();
    return file.status() == QSettings::NoError;
}

bool WindowSettings::isGeometry(const QByteArray &bytes)
{
    // The layout QWidget::saveGeometry writes (format 1 to 3; a later minor version may
    // add fields at the end): a mark, the version, the frame and the normal geometry, the
    // screen, the maximized and full-screen states, then, from format 2, the screen's width.
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 mark = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    in >> mark >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    if (major > 1) {
        qint32 screenWidth = 0;
        in >> screenWidth;
    }
    // Pixels no screen wall reaches: beyond them a rectangle is garbage, not a place.
    constexpr int far = 1000000;
    const auto sane = [](const QRect &r) {
        return r.isValid() && r.width() <= far && r.height() <= far && std::abs(r.x()) <= far
            && std::abs(r.y()) <= far;
    };
    return in.status() == QDataStream::Ok && mark == 0x1D9D0CB && major >= 1 && major <= 3
        && sane(frame) && sane(normal) && screen >= 0;
}

QList<int> WindowSettings::validSplit(const QStringList &sizes)
{
    if (sizes.size() != 2)
        return {};
    QList<qlonglong> read;
    for (const QString &text : sizes) {
        bool ok = false;
        read << text.trimmed().toLongLong(&ok);
        if (!ok)
            return {};
    }
    if (read.at(0) <= 0 && read.at(1) <= 0)
        return {};
    QList<int> split;
    for (qlonglong size : read) {
        if (size < 0 || size > maxPaneSize)
            return {};
        // A pane the reader collapsed opens narrow, not hidden.
        split << int(std::max<qlonglong>(size, minPaneSize));
    }
    return split;
}

bool WindowSettings::isReachable(const QRect &frame, const QList<QRect> &screens)
{
    if (!frame.isValid())
        return false;
    for (const QRect &screen : screens) {
        const QRect common = frame.intersected(screen);
        if (common.width() >= std::min(frame.width(), 100)
            && common.height() >= std::min(frame.height(), 50) && frame.top() >= screen.top()
            && frame.top() <= screen.bottom() - 20)
            return true;
    }
    return false;
}
