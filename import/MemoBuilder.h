#pragma once

#include "import/SourcePoem.h"

#include <QString>
#include <QStringList>

// The memo pane's text: short labelled lines of what the package holds about a poem.
// Empty when it holds nothing.
class MemoBuilder
{
public:
    // `anthologyNames` lets a corpus tag that names an anthology count as one.
    static QString build(const SourcePoem &poem, const QString &strains,
                         const QStringList &anthologyNames = {});
};
