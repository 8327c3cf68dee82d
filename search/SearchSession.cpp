#include "search/SearchSession.h"

#include "db/Sql.h"
#include "db/SqlAction.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexCheck.h"
#include "search/SearchOrder.h"
#include "text/SearchText.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// A step of one search (its generation) that waits behind the window's painting: the rest
// of the first page, or a part of the count.
class StepEvent : public QEvent
{
public:
    static QEvent::Type fill()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    static QEvent::Type count()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    StepEvent(QEvent::Type type, int of) : QEvent(type), generation(of) { }
    const int generation;
};

} // namespace

SearchSession::SearchSession(bool connected, QObject *parent)
    : QObject(parent), hasConnection(connected), check(new SearchIndexCheck(this))
{
    connect(check, &SearchIndexCheck::checked, this,
            [this](const QString &version, const QString &damage, quint64 reconnections) {
                checkedIndex = version;
                checkedAt = reconnections;
                indexDamage = damage;
                checkAvailability();
            });
}

SearchSession::~SearchSession() = default;

// ---- Availability ----------------------------------------------------------------------

bool SearchSession::rebuildHelps() const
{
    return state != Availability::Available && state != Availability::NotConnected
        && state != Availability::NoConversion;
}

void SearchSession::setAvailability(Availability availability, const QString &reason,
                                    const QString &detail)
{
    state = availability;
    shortReason = reason;
    longReason = detail;
    emit availabilityChanged(state);
}

void SearchSession::checkAvailability()
{
    if (!hasConnection) {
        setAvailability(Availability::NotConnected, tr("搜索不可用：没有连接到数据库"),
                        tr("没有连接到 Lumo 的数据库，无法搜索。"));
        return;
    }
    // A query left unconverted would miss what the index holds folded: no hits are better
    // than silently wrong ones.
    if (!SearchText::isAvailable()) {
        setAvailability(Availability::NoConversion, tr("搜索不可用：OpenCC 的转换数据无法载入"),
                        tr("OpenCC 的转换数据无法载入（%1），搜索无法把查询转换成"
                           "索引的写法。重新安装 libopencc-data 后重启 Lumo。")
                            .arg(SearchText::unavailableReason()));
        return;
    }
    const Reply<SearchIndex::Info> index = SearchIndex::info();
    // A server that does not answer says nothing about the index: all stays as it was,
    // and a search says why it failed.
    if (!index.answered())
        return;
    if (!index) {
        setAvailability(Availability::NoIndex, tr("搜索不可用：没有搜索索引"),
                        tr("数据库中没有搜索索引。"));
        return;
    }
    if (SearchIndex::isOutOfDate(*index)) {
        setAvailability(Availability::OutOfDate, tr("搜索不可用：搜索索引已过期"),
                        tr("搜索索引是为另一版诗库建立的，与现在的诗库不符。"));
        return;
    }
    // Its texts written otherwise than a query is now (another variant table, or none):
    // a query would miss what the index holds differently.
    if (SearchIndex::isOtherNormalization(*index)) {
        otherNormalization();
        return;
    }
    // What a check found holds until the server was away: a file may have changed meanwhile.
    const bool checked = checkedIndex == index->version && checkedAt == Sql::reconnections();
    if (checked && !indexDamage.isEmpty()) {
        setAvailability(Availability::Damaged, tr("搜索不可用：搜索索引已损坏"),
                        tr("搜索索引已损坏（%1），搜索会漏掉作品。").arg(indexDamage));
        return;
    }
    setAvailability(Availability::Available);
    // Each index met is compared once, in the background, and again after the server was
    // away: a damaged file would otherwise give too few hits without a word.
    if (!checked)
        check->start(*index);
}

void SearchSession::indexRebuilt()
{
    checkedIndex.clear();
    indexDamage.clear();
    checkAvailability();
}

void SearchSession::otherNormalization()
{
    setAvailability(Availability::OtherNormalization, tr("搜索不可用：搜索索引需要重建"),
                    tr("搜索索引是按另一版的文字规范（繁简转换、异体字归并）建立的，"
                       "与现在的查询不符，搜索会漏掉作品。"));
}

void SearchSession::indexFailed(const QString &reason)
{
    // An index of another normalization swapped in since the last look: that is the
    // reason to give, not a table that cannot be read.
    const Reply<SearchIndex::Info> index = SearchIndex::info();
    if (index && SearchIndex::isOtherNormalization(*index)) {
        otherNormalization();
        return;
    }
    setAvailability(Availability::Unreadable, tr("搜索不可用：搜索索引无法读取"),
                    tr("搜索索引无法读取（%1）。").arg(reason));
}

// ---- The search ------------------------------------------------------------------------

bool SearchSession::search(const QString &query)
{
    const QStringList words = PoemSearch::wordsOf(query);
    if (words.isEmpty())
        return false;
    start(std::make_unique<SearchOrder>(words), query.trimmed());
    return true;
}

void SearchSession::start(std::unique_ptr<SearchSource> given, const QString &heading)
{
    // One command to the server: a server that went away is asked again at once when it
    // is back, and a statement unanswered ends the rest.
    const SqlAction action;
    source = std::move(given);
    typed = heading;
    fetched.clear();
    places.clear();
    current.clear();
    ++generation;
    counting = false;
    countStarted = false;
    const quint64 reconnections = Sql::reconnections();
    const bool ready = source->start();
    // The server came back under this search: the index is looked at again.
    if (reconnections != Sql::reconnections() || checkedAt != reconnections)
        checkAvailability();
    named = source->poets();
    emit started();
    if (!ready) {
        fail();
        return;
    }
    // The first rows at once: what the first part and the head hold, which for a common
    // word is the whole page. The rest of the page follows behind the first paint, the
    // count once that is shown, a part per turn of the event loop, so that the window
    // stays live while 100,000 hits are counted.
    fetch(pageSize, true);
    counting = source->error().isEmpty();
    if (counting && named.size() + fetched.size() < pageSize && canFetchMore())
        QCoreApplication::postEvent(this, new StepEvent(StepEvent::fill(), generation),
                                    Qt::LowEventPriority);
}

QStringList SearchSession::words() const
{
    return source ? source->words() : QStringList();
}

QString SearchSession::version() const
{
    return source ? source->version() : QString();
}

bool SearchSession::canFetchMore() const
{
    return source && !source->atEnd() && source->error().isEmpty();
}

void SearchSession::fetchMore()
{
    if (canFetchMore())
        fetch(pageSize, false);
}

std::optional<int> SearchSession::count() const
{
    return source ? source->count() : std::nullopt;
}

QString SearchSession::failure() const
{
    if (!source)
        return QString();
    const QString error = source->error();
    if (!source->serverAway() || error.isEmpty())
        return source->serverAway() ? tr("数据库没有回应") : error;
    return tr("数据库没有回应（%1）").arg(error);
}

bool SearchSession::indexUnusable() const
{
    return source && source->indexUnusable();
}

bool SearchSession::serverAway() const
{
    return source && source->serverAway();
}

bool SearchSession::isStale() const
{
    return source && source->isStale();
}

void SearchSession::fail()
{
    const QString reason = failure();
    const bool unusable = indexUnusable();
    emit failed(reason, unusable);
    if (unusable)
        indexFailed(reason);
}

void SearchSession::fetch(int count, bool quick)
{
    const SqlAction action;
    const QList<SearchSource::Entry> page = source->next(count, quick);
    if (!source->error().isEmpty())
        fail();
    if (page.isEmpty())
        return;
    const int first = int(fetched.size());
    for (const SearchSource::Entry &entry : page) {
        places.insert(entry.cursor, int(fetched.size()));
        fetched.append(entry);
    }
    emit entriesAdded(first, int(page.size()));
}

void SearchSession::startCounting()
{
    if (!counting || countStarted)
        return;
    countStarted = true;
    queueCountStep();
}

void SearchSession::queueCountStep()
{
    // Low priority, as the window's own repaint requests are: the first page is painted
    // before the count begins, and a step never holds back a paint that came before it.
    QCoreApplication::postEvent(this, new StepEvent(StepEvent::count(), generation),
                                Qt::LowEventPriority);
}

void SearchSession::customEvent(QEvent *event)
{
    const bool fill = event->type() == StepEvent::fill();
    if (!fill && event->type() != StepEvent::count()) {
        QObject::customEvent(event);
        return;
    }
    // A step of an earlier search has nothing to do.
    if (static_cast<StepEvent *>(event)->generation != generation)
        return;
    if (fill) {
        // The rest of the first page, unless the view asked for it meanwhile.
        const int rows = int(named.size() + fetched.size());
        if (rows < pageSize && canFetchMore())
            fetch(pageSize - rows, false);
    } else if (counting) {
        countStep();
    }
}

void SearchSession::countStep()
{
    const SqlAction action;
    const bool done = source->countStep();
    if (!source->error().isEmpty()) {
        counting = false;
        fail();
    } else if (done) {
        counting = false;
        emit counted(source->count().value_or(0));
    } else {
        queueCountStep();
    }
}

// ---- Stepping --------------------------------------------------------------------------

int SearchSession::indexOf(const QByteArray &cursor) const
{
    return places.value(cursor, -1);
}

std::optional<SearchSource::Entry> SearchSession::step(int direction)
{
    const int at = indexOf(current);
    const qsizetype next = at < 0 ? (direction > 0 ? 0 : -1) : at + (direction > 0 ? 1 : -1);
    while (direction > 0 && next >= fetched.size() && canFetchMore()) {
        const qsizetype before = fetched.size();
        fetchMore();
        if (fetched.size() == before)
            break;
    }
    if (next < 0 || next >= fetched.size())
        return std::nullopt;
    current = fetched.at(next).cursor;
    return fetched.at(next);
}
