#pragma once

#include <QList>
#include <QString>

// An anthology's own text of a poem (唐诗三百首, 千家诗, ...), where it differs from the
// poem's text: the source as Lumo names it, the title and the text as the anthology gives
// them.
struct AnthologyText
{
    QString source;
    QString title;
    QString text;

    bool operator==(const AnthologyText &o) const
    {
        return source == o.source && title == o.title && text == o.text;
    }
};

using AnthologyTexts = QList<AnthologyText>;
