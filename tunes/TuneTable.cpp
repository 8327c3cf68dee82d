/*
 * Parses the tab-separated tune table and answers look-ups by name and by run lengths. The
 * constructor first fills the list of tunes, each form line joining the tune line before it, then
 * builds two hashes that hold positions in that list. Nothing changes the list afterwards, so
 * these positions stay valid as long as the table lives.
 */
#include "tunes/TuneTable.h"

#include <QFile>

namespace {

QStringList listOf(QStringView field)
{
    QStringList names;
    for (QStringView n : field.split(u'、', Qt::SkipEmptyParts))
        names << n.toString();
    return names;
}

QStringList partsOf(const QString &name)
{
    return name.split(u'・', Qt::SkipEmptyParts);
}

} // namespace

const TuneTable &TuneTable::standard()
{
    static const TuneTable table([] {
        QFile file(QStringLiteral(":/lumo/tunes/tunes.tsv"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }());
    return table;
}

TuneTable::TuneTable(const QString &tsv)
{
    for (QStringView line : QStringView(tsv).split(QLatin1Char('\n'))) {
        // Must come before the test for comments, which would drop this line too. The 11 is the
        // length of the prefix with its tab.
        if (line.startsWith(QLatin1String("# readings\t"))) {
            readings = line.mid(11).trimmed().toString();
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> f = line.split(QLatin1Char('\t'));
        if (f.at(0) == QLatin1String("tune") && f.size() >= 4) {
            Tune t;
            t.name = f.at(1).toString();
            t.otherNames = listOf(f.at(2));
            t.count = f.at(3).toInt();
            t.sameShape = listOf(f.value(4));
            all << t;
        } else if (f.at(0) == QLatin1String("form") && f.size() >= 7 && !all.isEmpty()) {
            TuneForm form;
            form.count = f.at(1).toInt();
            for (QStringView n : f.at(2).split(u','))
                form.runs << n.toInt();
            form.rhymeClass = f.at(3).toString();
            form.chains = QList<int>(form.runs.size(), 0);
            for (QStringView r : f.at(4).split(u' ', Qt::SkipEmptyParts)) {
                // The number is a run counted from 1 and the last letter its chain: with runs
                // 7,7,5 the field 1a 2a 3b gives the chains 1, 1, 2. A run number out of range is
                // ignored.
                const int run = r.chopped(1).toInt() - 1;
                if (run >= 0 && run < form.chains.size())
                    form.chains[run] = r.back().unicode() - u'a' + 1;
            }
            for (QStringView run : f.at(5).split(u'|')) {
                QList<TuneSlot> row;
                for (QStringView s : run.split(u' ', Qt::SkipEmptyParts)) {
                    const qsizetype colon = s.indexOf(u':');
                    row << TuneSlot{s.left(colon).toInt(), s.mid(colon + 1).toInt()};
                }
                form.slotCounts << row;
            }
            // A form whose rows of slots differ in number from its runs is left out, so that one
            // index can walk both lists.
            if (form.slotCounts.size() == form.runs.size())
                all.last().forms << form;
        }
    }
    for (int i = 0; i < all.size(); ++i) {
        const Tune &t = all.at(i);
        // A name of its own wins over another tune's other name.
        QStringList names{t.name};
        names << partsOf(t.name);
        for (const QString &n : std::as_const(names))
            byName.insert(n, i);
        for (int j = 0; j < t.forms.size(); ++j)
            byRuns[keyOf(t.forms.at(j).runs)] << Place{i, j};
    }
    // Other names wait until the tunes' own names are all in, and replace none already there: of
    // two tunes that share another name, the earlier in the table keeps it.
    for (int i = 0; i < all.size(); ++i)
        for (const QString &n : all.at(i).otherNames)
            if (!byName.contains(n))
                byName.insert(n, i);
}

int TuneTable::formCount() const
{
    int n = 0;
    for (const Tune &t : all)
        n += int(t.forms.size());
    return n;
}

int TuneTable::indexOf(const QString &name) const
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return -1;
    const auto it = byName.constFind(n);
    if (it != byName.cend())
        return it.value();
    // The parts are tried only when the whole name is unknown, from left to right, and the first
    // one listed decides.
    for (const QString &part : partsOf(n)) {
        const auto p = byName.constFind(part);
        if (p != byName.cend())
            return p.value();
    }
    return -1;
}

const Tune *TuneTable::find(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &all.at(i);
}

QList<TuneTable::Place> TuneTable::withRuns(const QList<int> &runs) const
{
    return byRuns.value(keyOf(runs));
}

QString TuneTable::keyOf(const QList<int> &runs)
{
    QString key;
    // The comma after each number keeps the lengths apart: runs 7 and 5 give "7,5," while a single
    // run of 75 gives "75,".
    for (int r : runs)
        key += QString::number(r) + QLatin1Char(',');
    return key;
}
