#pragma once

#include <QFont>
#include <QList>
#include <QString>

// The text a painting drew, run by run in the order drawn, each with its font: what was
// drawn (a vertical form, say) and the text it stands for (the bracket of the poem). A
// PDF's map from its glyphs back to the text is written from it (PdfTextMap).
class DrawnText
{
public:
    struct Run
    {
        QFont font;
        QString drawn;
        // As long as `drawn` in code points; the text each drawn code point stands for.
        QStringList meant;
    };

    // A run drawn as it is meant.
    void add(const QFont &font, const QString &text);
    // One character drawn for another.
    void add(const QFont &font, const QString &drawn, const QString &meant);
    const QList<Run> &runs() const { return list; }
    bool isEmpty() const { return list.isEmpty(); }

private:
    QList<Run> list;
};
