#pragma once

#include "poem/AnthologyText.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Which text of a poem the page, the print and the PDF show (底本): the collection's own
// (全集本, the default), or the first anthology text (选本) in the order of order(). The
// poem pane (编辑诗文) and the text export keep the collection's text whatever is chosen.
class BaseText
{
    Q_DECLARE_TR_FUNCTIONS(BaseText)

public:
    enum class Choice { Corpus, Anthology };

    // The anthologies whose text a page takes, first the one it prefers: the sources as
    // Lumo names them (AnthologyText::source).
    static QStringList order();
    // The text a page shows of `texts` under 选本: the first in order(), then a source
    // order() does not name, as stored; -1 when there is none.
    static int pick(const AnthologyTexts &texts);
    // The header's note of the text shown: "据《唐诗三百首（蒙学本）》".
    static QString basis(const QString &source);
    // What the notes name the collection's own text when an anthology's is on the page.
    static QString corpusName();
    // Two texts equal but for punctuation and white space (compared as given: in the
    // script they are shown in).
    static bool sameText(const QString &a, const QString &b);
    // The names window.conf keeps: "corpus", "anthology"; anything else is the default.
    static QString name(Choice choice);
    static Choice fromName(const QString &name);
};
