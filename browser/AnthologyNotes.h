#pragma once

#include "poem/AnthologyText.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The notes pane of a poem that anthologies give in texts of their own: the notes, then
// each anthology's text under its source and title, the characters where it differs from
// the poem's text marked, and the words of a search marked as in the poem pane. All texts
// come as shown (in the display script); the result is rich text.
class AnthologyNotes
{
    Q_DECLARE_TR_FUNCTIONS(AnthologyNotes)

public:
    static QString html(const QString &notes, const QString &poemText, const AnthologyTexts &texts,
                        const QStringList &marks);
    // The line over a text listed: "见《source》：title".
    static QString heading(const QString &source, const QString &title);
    // One text with its differences from the poem's text and the words marked.
    static QString markedText(const QString &text, const QString &poemText,
                              const QStringList &marks);
};
