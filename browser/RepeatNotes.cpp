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
    return ok && id > 0 ? id : 0;
}

QString RepeatNotes::html(const RepeatedPoems &poems)
{
    if (poems.isEmpty())
        return QString();
    QString out = QStringLiteral("<p style=\"margin-top: 1em\"><b>%1</b></p>")
                      .arg(tr("重出：").toHtmlEscaped());
    for (const RepeatedPoem &p : poems)
        out += QStringLiteral("<div><a href=\"%1\">%2</a>%3</div>")
                   .arg(link(p.id), p.title.toHtmlEscaped(),
                        tr("（%1，%2）").arg(p.poet, p.corpus).toHtmlEscaped());
    return out;
}
