#pragma once

#include <QString>
#include <QTemporaryDir>

// A settings folder of the test program's own: XDG_CONFIG_HOME points at a fresh folder
// that holds a copy of the test server's lumo.conf (its mode kept), so that the window
// settings a test saves reach no other test program. The previous folder is set again on
// destruction.
class ConfigHome
{
public:
    ConfigHome();
    ~ConfigHome();

    bool isValid() const { return valid; }
    // The folder that XDG_CONFIG_HOME names.
    QString path() const { return folder.path(); }
    // A file of the program's settings folder: <folder>/lumo/<name>.
    QString file(const QString &name) const;

private:
    QTemporaryDir folder;
    QByteArray previous;
    bool hadPrevious = false;
    bool valid = false;
};
