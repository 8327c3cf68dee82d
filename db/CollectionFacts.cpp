#include "db/CollectionFacts.h"

PoemKey CollectionFacts::firstPoem()
{
    return {QStringLiteral("A"), QStringLiteral("0001"), QStringLiteral("0000")};
}

QString CollectionFacts::templateDynastyNo()
{
    return QStringLiteral("O");
}

QString CollectionFacts::templatePoetNo()
{
    return QStringLiteral("0023");
}

QString CollectionFacts::templateText()
{
    return QStringLiteral("本集尚未收录诗人小传：某某的生平事迹，有待后人考订补录。");
}

QString CollectionFacts::biographyFrom(const QString &templateText, const QString &poetName)
{
    QString text = templateText;
    text.replace(namePosition, nameLength, poetName);
    return text;
}
