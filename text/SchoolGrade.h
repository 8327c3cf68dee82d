#pragma once

#include <QString>
#include <QStringList>

// The school grades the package's tags name (一年级上册 … 九年级下册(课外), 小学古诗, 初中古诗,
// 高中古诗) in school order: by grade, 上册 before 下册, 课内 before 课外, each stage's own
// list (小学古诗) after its last grade, 高中 last. What the 选本 menu lists them by.
class SchoolGrade
{
public:
    // Whether the tag names a grade or a school stage (Prominence::namesSchool).
    static bool isGrade(const QString &tag);
    // The tag's place in school order: smaller first. A school tag of no known form comes
    // after the known ones.
    static int rank(const QString &tag);
    // The tags that are grades, each once, in school order (equal ranks by name).
    static QStringList ordered(const QStringList &tags);
};
