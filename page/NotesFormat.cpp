/*
 * Lays out the notes by recognising labels and item numbers in the plain text of each line, then
 * setting margins, hanging indents and bold type on the document's blocks. The walk goes from top
 * to bottom because a labelled line sets the indent and the kind of section for the unlabelled
 * lines below it. Hiding lines is separate and works by block number. Neither changes the text
 * itself.
 */
#include "page/NotesFormat.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

QStringList NotesFormat::labels()
{
    return {QStringLiteral("来源"), QStringLiteral("章节"), QStringLiteral("词牌"),
            QStringLiteral("选本"), QStringLiteral("标签"), QStringLiteral("题解"),
            QStringLiteral("注释"), QStringLiteral("平仄"), QStringLiteral("重出")};
}

QString NotesFormat::labelOf(const QString &line)
{
    // The labels are written in simplified script; a pane in 繁體 shows them converted.
    static const QStringList traditional = {QStringLiteral("來源"), QStringLiteral("章節"),
                                            QStringLiteral("詞牌"), QStringLiteral("選本"),
                                            QStringLiteral("標籤"), QStringLiteral("題解"),
                                            QStringLiteral("注釋"), QStringLiteral("註釋")};
    // Only the full-width colon ends a label, and the result includes it: "注释：晓" gives the three
    // characters "注释：". A line with no colon, or one that starts with it, has no label.
    const int colon = line.indexOf(QStringLiteral("："));
    if (colon <= 0)
        return QString();
    const QString label = line.left(colon);
    if (labels().contains(label) || traditional.contains(label))
        return line.left(colon + 1);
    return QString();
}

QString NotesFormat::numberOf(const QString &line)
{
    // Leading space and the closing mark belong to the match, since its whole width becomes the
    // hang. "12、春" gives "12、", while "1234、" gives nothing: at most three digits may precede the
    // mark.
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9０-９]{1,3}\\s*[.、．)）]"));
    const QRegularExpressionMatch m = number.match(line);
    return m.hasMatch() ? m.captured(0) : QString();
}

void NotesFormat::apply(QTextDocument *document, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold);

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // Both carry over from block to block; lines before the first label stay at the left edge.
    double indent = 0;
    bool inList = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        const QString label = labelOf(line);
        QString item = line;
        if (!label.isEmpty()) {
            // Measured in bold because the label is made bold below; the regular width could leave
            // the text out of line with the wrapped lines.
            indent = boldMetrics.horizontalAdvance(label);
            inList =
                label.startsWith(QStringLiteral("注")) || label.startsWith(QStringLiteral("註"));
            item = line.mid(label.size());
        }
        // Every line of a section is set to the right of its label; an item's number hangs
        // out to the left of its text.
        // An item without a number ("晓--…") hangs by one character.
        const QString number = inList ? numberOf(item) : QString();
        const double hang = !inList ? 0
            : number.isEmpty()      ? metrics.horizontalAdvance(QChar(0x4E00))
                                    : metrics.horizontalAdvance(number);
        QTextBlockFormat format;
        format.setLeftMargin(indent + hang);
        // The negative indent pulls only the block's first line back. With a label 60 wide and a
        // number 20 wide, the margin is 80 and the indent -80: the label starts at 0 and the text
        // at 80. The next item has no label, so its indent is -20 and its number starts at 60.
        format.setTextIndent(-hang - (label.isEmpty() ? 0 : indent));
        format.setTopMargin(!label.isEmpty() && block != document->begin() ? metrics.height() / 3
                                                                           : 0);
        cursor.setPosition(block.position());
        // Replaces the block's whole format, whereas the label's bold is merged so that its other
        // character properties remain.
        cursor.setBlockFormat(format);
        if (!label.isEmpty()) {
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + int(label.size()), QTextCursor::KeepAnchor);
            QTextCharFormat head;
            head.setFontWeight(QFont::Bold);
            cursor.mergeCharFormat(head);
        }
    }
    cursor.endEditBlock();
}

// Covers blocks from `from` up to but not including `to`: 3 and 5 touch blocks 3 and 4. A negative
// start counts as 0.
void NotesFormat::setLinesVisible(QTextDocument *document, int from, int to, bool visible)
{
    bool changed = false;
    int first = -1;
    int end = 0;
    for (QTextBlock block = document->findBlockByNumber(std::max(0, from));
         block.isValid() && block.blockNumber() < to; block = block.next()) {
        if (block.isVisible() == visible)
            continue;
        block.setVisible(visible);
        if (first < 0)
            first = block.position();
        // The dirty range runs from the first changed block to the end of the last, including any
        // unchanged ones between.
        end = block.position() + block.length();
        changed = true;
    }
    // A block's visibility is no change of the text: the layout learns of it only so.
    if (changed)
        document->markContentsDirty(first, end - first);
}
