/*
 * Writes concordance rows or counts as CSV text. Both exports build a heading with line(), append
 * one line() per record and convert the whole to UTF-8 at the end, without a byte order mark.
 * Quoting is done in line() alone, so callers pass raw field values.
 */
#include "concordance/ConcordanceCsv.h"

QString ConcordanceCsv::line(const QStringList &fields)
{
    QStringList out;
    // Taken by value, because the field may be rewritten below while the caller's list stays as it
    // is.
    for (QString f : fields) {
        if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"'))
            || f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))) {
            // Inner quotes are doubled before the outer ones are added; the other way round the
            // enclosing pair would be doubled too. The field a"b becomes "a""b".
            f.replace(QLatin1Char('"'), QLatin1String("\"\""));
            f = QLatin1Char('"') + f + QLatin1Char('"');
        }
        out << f;
    }
    return out.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

QString ConcordanceCsv::nameOf(const ConcordanceCounts::Row &row)
{
    // The remainder row has an empty name, so its label is made from poetCount.
    if (row.kind == ConcordanceCounts::Row::Rest)
        return tr("其余%1位诗人").arg(row.poetCount);
    return row.name;
}

QByteArray ConcordanceCsv::rows(const QList<KwicRow> &rows)
{
    // The headings and the fields below are matched by position only; a column added or moved in
    // one must be changed in the other.
    QString text =
        line({tr("前文"), tr("词"), tr("后文"), tr("诗人"), tr("朝代"), tr("诗题"), tr("编号")});
    for (const KwicRow &r : rows)
        text +=
            line({r.before, r.word, r.after, r.poet, r.dynasty, r.title, QString::number(r.id)});
    return text.toUtf8();
}

QByteArray ConcordanceCsv::counts(const QList<ConcordanceCounts::Row> &counts)
{
    QString text = line({tr("类别"), tr("名称"), tr("朝代"), tr("诗数"), tr("次数")});
    for (const ConcordanceCounts::Row &r : counts) {
        // Dynasty and remainder rows leave their dynasty field empty, so the third column is
        // filled for poets only.
        const QString kind = r.kind == ConcordanceCounts::Row::Dynasty ? tr("朝代")
            : r.kind == ConcordanceCounts::Row::Poet                   ? tr("诗人")
                                                                       : tr("其余");
        text += line(
            {kind, nameOf(r), r.dynasty, QString::number(r.poems), QString::number(r.occurrences)});
    }
    return text.toUtf8();
}
