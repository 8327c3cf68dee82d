#include "page/DrawnText.h"

void DrawnText::add(const QFont &font, const QString &text)
{
    Run run{font, text, {}};
    for (int i = 0; i < text.size(); ++i) {
        const int units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        run.meant << text.mid(i, units);
        i += units - 1;
    }
    // A run of the same font goes on the one before: most runs are one character.
    if (!list.isEmpty() && list.last().font == font) {
        list.last().drawn += run.drawn;
        list.last().meant += run.meant;
        return;
    }
    list << run;
}

void DrawnText::add(const QFont &font, const QString &drawn, const QString &meant)
{
    if (!list.isEmpty() && list.last().font == font) {
        list.last().drawn += drawn;
        list.last().meant << meant;
        return;
    }
    list << Run{font, drawn, {meant}};
}
