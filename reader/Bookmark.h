#pragma once

#include <QMetaType>
#include <QString>

// One bookmark: the Poem key of the bookmarked poem and its display text
// ("dynasty-poet-caption").
class Bookmark
{
public:
    Bookmark() = default;
    Bookmark(const QString &dynastyNo, const QString &poetNo, const QString &poemNo,
             const QString &text);

    QString dynastyNo;
    QString poetNo;
    QString poemNo;
    QString text;
    // Drawn only, never stored nor compared: the first clause of the poem where its poet's
    // list holds the title more than once, as the lists show it.
    QString opening;

    bool operator==(const Bookmark &other) const;
    bool operator!=(const Bookmark &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(Bookmark)
