#pragma once

#include "import/SourcePoem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One corpus of the package (全唐诗, 宋词, ...) with the biographies that its authors
// files hold, by exact name. `group` names the corpus within which one name is one poet.
struct Collection
{
    QString name;
    QString dynastyno;
    QString dynasty;
    QString group;
    QList<SourcePoem> poems;
    QHash<QString, QStringList> biographies;
};
