/*
 * Supplies the fixed keys and wordings that stand in where the collection has no biography, and
 * tells unknown authors and books from named poets by the name alone. A biography is made by
 * cutting the placeholder out of a template at a fixed position and putting the name there, so
 * each template and its position constant must change together.
 */
#include "db/CollectionFacts.h"

#include <QCoreApplication>
#include <QStringList>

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
    // Counted from 0, 某某 takes up places 11 and 12, right after the colon. The cut goes by place,
    // not by search, so templateText must keep that layout; the name itself may have any length.
    text.replace(namePosition, nameLength, poetName);
    return text;
}

bool CollectionFacts::isAnonymous(const QString &name)
{
    static const QStringList names = {
        QStringLiteral("不詳"),   QStringLiteral("不详"), QStringLiteral("無名氏"),
        QStringLiteral("无名氏"), QStringLiteral("佚名"), QStringLiteral("闕名"),
        QStringLiteral("阙名"),   QStringLiteral("失名"), QStringLiteral("未詳")};
    return names.contains(name.trimmed());
}

QString CollectionFacts::anonymousBiography()
{
    return QCoreApplication::translate("CollectionFacts", "作者不详。");
}

// The closing mark must come last, but the opening one may stand anywhere, so 高明《蔡伯喈琵琶记》 matches.
bool CollectionFacts::isBook(const QString &name)
{
    // As stored: 诗经 in simplified script, 楚辭 would come in traditional.
    static const QStringList books = {QStringLiteral("诗经"), QStringLiteral("詩經"),
                                      QStringLiteral("楚辞"), QStringLiteral("楚辭")};
    // A play, named by its author and its title in book-title marks.
    return books.contains(name)
        || (name.endsWith(QStringLiteral("》")) && name.contains(QStringLiteral("《")));
}

QString CollectionFacts::bookTemplateText()
{
    return QStringLiteral("本集尚未收录此书的解题：某某的成书与流传，有待后人考订补录。");
}

QString CollectionFacts::bookBiography(const QString &name)
{
    QString text = bookTemplateText();
    text.replace(bookNamePosition, nameLength, name);
    return text;
}
