#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files as a test looks at them; a write that fails fails the test at hand.
namespace TestFiles {

// The whole file, or "<unreadable>".
QByteArray read(const QString &path);
// The names in a folder, hidden ones too.
QStringList entries(const QString &folder);
// The file holds these bytes and nothing else.
void write(const QString &path, const QByteArray &bytes);
// OpenCC's data copied into `folder` with one dictionary damaged (TSPhrases.ocd2, which
// t2s.json reads): opening it throws inside OpenCC. False when OpenCC's data is missing.
bool damagedOpenCC(const QString &folder);
// A copy of OpenCC's data, whole; false when it is not installed.
bool copyOpenCC(const QString &folder);

} // namespace TestFiles
