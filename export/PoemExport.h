#pragma once

#include <QCoreApplication>
#include <QString>

// What the export writes: the three panes' plain texts joined by line feeds, as a GB18030
// file without byte-order mark (文本文件); or a handout's text (讲义文本) in UTF-8: the
// title, the poet's line, the text, the notes and the biography, each once.
class PoemExport
{
    Q_DECLARE_TR_FUNCTIONS(PoemExport)

public:
    static QString compose(const QString &poem, const QString &memo, const QString &biography);

    struct Handout
    {
        QString title;
        // 〔朝代〕作者
        QString byLine;
        // Which text is given when it is not the collection's own ("据《…》"); else empty.
        QString basis;
        QString text;
        QString notes;
        QString biography;
    };
    // The head's lines (title, poet's line, basis), then the text, the notes and the
    // biography, a blank line between two; a part left empty is left out. Line feeds only,
    // one at the end.
    static QString composeHandout(const Handout &handout);
    // The handout's text as UTF-8 without byte-order mark, written whole as write() does.
    static QString writeUtf8(const QString &fileName, const QString &text);
    // Writes the whole text, or leaves an existing file as it was and gives the reason; an
    // empty string on success. In a folder that takes no new file, a writable file is
    // overwritten in place: a failure there can leave it cut short, and is still reported.
    static QString write(const QString &fileName, const QString &text);
};
