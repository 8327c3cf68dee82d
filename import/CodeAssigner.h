#pragma once

#include "import/Anthology.h"
#include "import/CatalogueCode.h"
#include "import/Collection.h"
#include "import/ImportData.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

class ChineseConverter;

// Gives out the codes and ids: dynasty codes by corpus; poet codes from "0001" per
// dynasty in order of first appearance; poem codes from "0000" per poet in source order
// (each in CatalogueCode's form, past "9999" the wider one);
// ids 1..N in code order. A 宋词 author is the 全宋诗 poet of the same name in traditional
// script when exactly one 词 name leads to exactly that one poet. The anthologies' poems of
// their own come last, so that every other key stays as it was: each under the first poet
// of its dynasty whose name is its author's in either script (after its last poem), else
// under a new poet after the dynasty's others; a dynasty no corpus has comes after all.
class CodeAssigner
{
    Q_DECLARE_TR_FUNCTIONS(CodeAssigner)

public:
    // Numbers 0 to `codeCount` - 1 have a code: a test runs out of room with fewer.
    explicit CodeAssigner(int codeCount = CatalogueCode::count());

    // The group whose names the 词 authors are matched against, by group.
    static QString mergeTarget(const QString &group);

    bool assign(const QList<Collection> &collections, const ChineseConverter &converter,
                const QHash<QString, QString> &strains, const QStringList &anthologyNames,
                ImportData &data, const QList<Anthology::Loose> &loose = {});
    QString error() const { return message; }

private:
    QString message;
    int codes;
};
