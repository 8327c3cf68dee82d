#pragma once

#include <QString>
#include <QStringList>

// How well known a poem is, from what the package says of it: 3 for each anthology that
// holds it, 2 when a tag names a school grade or school (一年级上册, 小学古诗, 初中古诗…),
// and 1 for each of its other tags, at most 3. Worked out once, at import, from the memo
// the importer writes (its 选本 and 标签 lines, import/MemoBuilder), so that a rebuild of
// the search index from the reading tables finds the same.
class Prominence
{
public:
    static constexpr int perAnthology = 3;
    static constexpr int school = 2;
    static constexpr int maxOtherTags = 3;

    // `anthologies` by name, each once (the two 唐诗三百首 files are one anthology);
    // `tags` the poem's other tags.
    static int of(const QStringList &anthologies, const QStringList &tags);
    static bool namesSchool(const QString &tag);

    // The anthologies and the tags a memo names.
    static QStringList anthologiesOf(const QString &memo);
    static QStringList tagsOf(const QString &memo);
    static int ofMemo(const QString &memo);
};
