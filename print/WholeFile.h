#pragma once

#include <QByteArray>
#include <QString>

// A file written whole, or an existing one left as it was and the reason given: written
// beside the old file and renamed over it.
class WholeFile
{
public:
    // An empty string on success, else the reason. In a folder that takes no new file, a
    // writable file is overwritten in place: a failure there can leave it cut short, and
    // is still reported.
    static QString write(const QString &fileName, const QByteArray &bytes);
};
