#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QTextDocument;

// The notes set as labelled sections: each label that opens a line (章节：, 注释： …) in
// bold, the rest of a section indented under its label, and the numbered items of 注释 as
// a hanging list. Block and character formats only: the document's plain text, the
// stored memo, stays exactly as it was.
class NotesFormat
{
public:
    // The labels that open a section, in the order the importer writes them, then 重出,
    // which the view adds (browser/RepeatNotes).
    static QStringList labels();
    // The label that opens a line ("注释："), or an empty string.
    static QString labelOf(const QString &line);
    // The number that opens an item of a list ("1.", "12、"), or an empty string.
    static QString numberOf(const QString &line);

    // Formats a document that holds the notes as plain text, for text in `font`.
    static void apply(QTextDocument *document, const QFont &font);
    // Shows or hides the lines `from` to `to` (not included) of the notes, the document's
    // first blocks, and lays the document out again; its text stays as it is. The page
    // hides the 平仄 block while it marks the tones itself.
    static void setLinesVisible(QTextDocument *document, int from, int to, bool visible);
};
