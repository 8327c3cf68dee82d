/*
 * Writes each poem as a link that carries its id and reads the id back from such a link; link()
 * and idOf() undo each other for positive ids through one shared prefix.
 */
#include "browser/RepeatNotes.h"

namespace {

const QString scheme = QStringLiteral("lumo-repeat:");

} // namespace

QString RepeatNotes::link(int id)
{
    return scheme + QString::number(id);
}

int RepeatNotes::idOf(const QString &link)
{
    if (!link.startsWith(scheme))
        return 0;
    bool ok = false;
    const int id = link.mid(scheme.size()).toInt(&ok);
    // Trailing text or overflow fails the conversion: "lumo-repeat:12" gives 12, "lumo-repeat:12x"
    // and "lumo-repeat:-3" give 0.
    return ok && id > 0 ? id : 0;
}

QString RepeatNotes::html(const RepeatedPoems &poems)
{
    if (poems.isEmpty())
        return QString();
    // A section of the notes (NotesFormat): the label, the first poem on its line, the
    // others under it.
    QString out;
    for (const RepeatedPoem &p : poems) {
        // One arg() call fills all three places, so a "%1" within a title stays as it is.
        const QString item = QStringLiteral("<a href=\"%1\">%2</a>%3")
                                 .arg(link(p.id), p.title.toHtmlEscaped(),
                                      tr("（%1，%2）").arg(p.poet, p.corpus).toHtmlEscaped());
        out += out.isEmpty() ? QStringLiteral("<p style=\"margin-top: 1em\">%1%2</p>")
                                   .arg(tr("重出：").toHtmlEscaped(), item)
                             : QStringLiteral("<div>%1</div>").arg(item);
    }
    return out;
}
