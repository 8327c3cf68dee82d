/*
 * Recasts rhyme tables so that either check can use a book made for the other: 部 become groups,
 * and groups become 部. Both directions write tab-separated rows and let the target class parse
 * them.
 */
#include "desk/DeskRhymes.h"

#include <QFile>
#include <QSet>

const RhymeBook &DeskRhymes::cilinGroups()
{
    // Built on the first call and kept, so the returned reference stays valid for later checks.
    static const RhymeBook book([] {
        QFile file(QStringLiteral(":/lumo/tunes/cilin.tsv"));
        file.open(QIODevice::ReadOnly);
        // heading, tone, 開合, 部 → heading, tone, group.
        QString rows;
        for (QStringView line : QStringView(QString::fromUtf8(file.readAll())).split(u'\n')) {
            const QList<QStringView> f = line.split(u'\t');
            if (line.startsWith(u'#') || f.size() < 4)
                continue;
            rows += f.at(0).toString() + QLatin1Char('\t') + f.at(1).toString() + QLatin1Char('\t')
                + f.at(3).toString() + QLatin1Char('\n');
        }
        return rows;
    }());
    return book;
}

CilinRhymes DeskRhymes::partsFrom(const RhymeBook &book, const QList<CharMark> &marks)
{
    QString rows;
    QSet<QString> seen;
    for (const CharMark &m : marks)
        for (const Reading &r : m.readings) {
            if (seen.contains(r.heading))
                continue;
            // Noted before the look-up, so a heading repeated in the marks is looked up once,
            // whether or not the book has a group for it.
            seen.insert(r.heading);
            const QString group = book.groupOf(r.heading);
            if (!group.isEmpty())
                rows += r.heading + QLatin1Char('\t') + r.tone + QStringLiteral("\t\t") + group
                    + QLatin1Char('\n');
        }
    return CilinRhymes(rows, QString());
}
