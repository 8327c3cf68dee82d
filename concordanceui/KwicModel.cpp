/*
 * Serves the concordance's rows to a table view, reading them in pages of 100 and keeping those
 * pages in a hash. data() takes its text through row(), which finds or loads the page, while the
 * row count and poem ids come straight from the Concordance. The pages do not notice changes
 * there, so reload() has to follow each change of the rows, or old text would stand beside new
 * ids.
 */
#include "concordanceui/KwicModel.h"

#include "concordance/Concordance.h"
#include "text/DisplayScript.h"

#include <QFont>

namespace {

// Pages kept before the oldest are read again: a screenful and some scrolling.
constexpr int keptPages = 20;

} // namespace

KwicModel::KwicModel(Concordance *source, const DisplayScript *displayScript, QObject *parent)
    : QAbstractTableModel(parent), concordance(source), script(displayScript)
{
    // The pages hold the text as stored and script->show() is applied on the way out, so a new
    // script needs a repaint but no new read.
    connect(displayScript, &DisplayScript::changed, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
}

int KwicModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : concordance->rowCount();
}

int KwicModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

KwicRow KwicModel::row(int r) const
{
    // Row 250 lies on page 2 at offset 50, as that page starts at row 200.
    const int page = r / pageSize;
    auto it = pages.find(page);
    if (it == pages.end()) {
        // When 20 pages are held they are all dropped at once, and those still in view are read
        // again when next asked for.
        if (pages.size() >= keptPages)
            pages.clear();
        it = pages.insert(page, concordance->rows(page * pageSize, pageSize));
    }
    // A page shorter than expected gives an empty KwicRow here instead of an index out of range.
    return it->value(r - page * pageSize);
}

QVariant KwicModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Before:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Word:
            return int(Qt::AlignCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role == Qt::FontRole && index.column() == Word) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // The id does not go through row(), so asking for it loads no page.
    if (role == Qt::UserRole)
        return concordance->idAt(index.row());
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const KwicRow r = row(index.row());
    switch (index.column()) {
    case Before:
        return script->show(r.before);
    case Word:
        return script->show(r.word);
    case After:
        return script->show(r.after);
    case Poet:
        return script->show(r.poet);
    case Dynasty:
        return script->show(r.dynasty);
    case Title:
        return script->show(r.title);
    }
    return QVariant();
}

QVariant KwicModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Before:
        return tr("前文");
    case Word:
        return tr("词");
    case After:
        return tr("后文");
    case Poet:
        return tr("诗人");
    case Dynasty:
        return tr("朝代");
    case Title:
        return tr("诗题");
    }
    return QVariant();
}

void KwicModel::reload()
{
    beginResetModel();
    pages.clear();
    endResetModel();
}
