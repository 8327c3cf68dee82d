/*
 * Turns the rows of a concordance's counts into table cells: names in the reader's script, numbers
 * to sort by, bar shares and column tips. setCounts() replaces the rows whole, and data() works
 * out each cell from them on request, so nothing derived is stored. Raw numbers go out under
 * Qt::UserRole and formatted text under Qt::DisplayRole, so a sort by number must use the former.
 * A change of script touches the names alone.
 */
#include "concordanceui/CountsModel.h"

#include "concordance/ConcordanceCsv.h"
#include "text/DisplayScript.h"

#include <QFont>
#include <QLocale>

#include <algorithm>

CountsModel::CountsModel(const DisplayScript *displayScript, QObject *parent)
    : QAbstractTableModel(parent), script(displayScript)
{
    // Figures do not depend on the script, so just the name column is announced. Without rows the
    // last index would be row -1, hence the check.
    connect(displayScript, &DisplayScript::changed, this, [this] {
        if (!rows.isEmpty())
            emit dataChanged(index(0, Name), index(int(rows.size()) - 1, Name));
    });
}

void CountsModel::setCounts(const QList<ConcordanceCounts::Row> &counts)
{
    // The reset makes views and proxies drop their indexes into the old rows, whose number and
    // order may both differ.
    beginResetModel();
    rows = counts;
    endResetModel();
}

int CountsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int CountsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CountsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const ConcordanceCounts::Row &r = rows.at(index.row());
    // One number for a figure column, shared by sorting, bars and the display of whole counts. The
    // name column would fall into the default branch, so each use below deals with it first.
    const auto figure = [&](const ConcordanceCounts::Row &row) -> double {
        switch (index.column()) {
        case Poems:
            return row.poems;
        case Occurrences:
            return row.occurrences;
        default:
            // Not known sorts below every rate.
            return row.perTenThousand().value_or(-1.0);
        }
    };
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == Name) {
            if (r.kind == ConcordanceCounts::Row::Poet)
                return tr("%1（%2）").arg(script->show(r.name), script->show(r.dynasty));
            return script->show(ConcordanceCsv::nameOf(r));
        }
        if (index.column() == PerTenThousand) {
            // An unknown rate shows as a blank cell, not as the -1 it sorts by.
            const std::optional<double> rate = r.perTenThousand();
            return rate ? QLocale().toString(*rate, 'f', 2) : QString();
        }
        return QLocale().toString(int(figure(r)));
    case Qt::UserRole:
        // What the table sorts by: the figure, or the rows' own order for the names.
        return index.column() == Name ? QVariant(index.row()) : QVariant(figure(r));
    case ShareRole: {
        if (index.column() == Name)
            return QVariant();
        // Dynasties against dynasties, poets (and the rest) against poets.
        const bool dynasty = r.kind == ConcordanceCounts::Row::Dynasty;
        // With 200 as the largest dynasty's figure, a dynasty of 50 gets 0.25, whatever the poets
        // have. An unknown rate is -1, which is raised to 0 for an empty bar. If no figure of the
        // kind is above 0 the share is 0.0, which avoids dividing by zero.
        double most = 0;
        for (const ConcordanceCounts::Row &o : rows)
            if ((o.kind == ConcordanceCounts::Row::Dynasty) == dynasty)
                most = std::max(most, figure(o));
        return most > 0 ? std::max(0.0, figure(r)) / most : 0.0;
    }
    case PoetsRole:
        return QVariant::fromValue(r.poets);
    case EmptyRole:
        return r.poems == 0;
    case Qt::TextAlignmentRole:
        return index.column() == Name ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                      : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (r.kind == ConcordanceCounts::Row::Dynasty) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    }
    return QVariant();
}

QVariant CountsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
        // 诗数 can exceed 次数: a poem found by its title or an anthology's text alone
        // counts as a poem, with no occurrence in its own text.
        switch (section) {
        case Poems:
            return tr("找到的作品数：诗题、作者或选本文本中有这个词的作品也算在内，"
                      "所以可能多于次数");
        case Occurrences:
            return tr("这个词在作品正文中出现的次数，诗题与选本文本中的不算");
        case PerTenThousand:
            return tr("正文中每一万个汉字出现的次数：这个朝代或诗人全部作品的正文汉字，"
                      "在导入时统计");
        default:
            return QVariant();
        }
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return tr("名称");
    case Poems:
        return tr("诗数");
    case Occurrences:
        return tr("次数");
    case PerTenThousand:
        return tr("每万字");
    }
    return QVariant();
}
