#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

// The only changes made to the package's texts; everything else is kept as it stands
// (traditional stays traditional, characters outside the BMP and □ stay).
class TextCleaner
{
public:
    static QString title(const QString &raw);
    static QString content(const QStringList &paragraphs);
    static QStringList strings(const QJsonValue &value);
};
