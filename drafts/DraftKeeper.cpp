#include "drafts/DraftKeeper.h"

#include "db/ServerWatch.h"
#include "db/SqlAction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

DraftKeeper::DraftKeeper(const QString &connection, QObject *parent)
    : DraftKeeper(connection, DraftFolder::defaultPath(), parent)
{
}

DraftKeeper::DraftKeeper(QObject *parent)
    : DraftKeeper(QLatin1String(QSqlDatabase::defaultConnection), parent)
{
}

DraftKeeper::DraftKeeper(const QString &connection, const QString &stateFolder, QObject *parent)
    : QObject(parent), store(connection), folder(DraftFolder::ownerOf(connection), stateFolder)
{
    settle.setSingleShot(true);
    settle.setInterval(settleTime);
    longest.setSingleShot(true);
    longest.setInterval(longestWait);
    retry.setInterval(retryTime);
    connect(&settle, &QTimer::timeout, this, &DraftKeeper::save);
    connect(&longest, &QTimer::timeout, this, &DraftKeeper::save);
    connect(&retry, &QTimer::timeout, this, &DraftKeeper::retryKept);
    // A keeper its window never deletes still saves as the program ends, while the
    // connection is open.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &DraftKeeper::flush);
    // What a session before could not save, the reader killed or closed meanwhile: taken
    // up once the event loop runs, so that the desk opens first.
    waiting = !folder.kept().isEmpty();
    if (waiting) {
        now = State::KeptLocally;
        retry.start();
        QTimer::singleShot(0, this, &DraftKeeper::retryKept);
    }
}

DraftKeeper::~DraftKeeper()
{
    flush();
}

qint64 DraftKeeper::newId()
{
    // The time in milliseconds and three random digits: unique among one reader's drafts
    // (desks of one reader would have to begin a draft in the same millisecond and draw the
    // same digits), below 2^53, and the later draft has the larger id.
    return QDateTime::currentMSecsSinceEpoch() * 1000 + QRandomGenerator::global()->bounded(1000);
}

QString DraftKeeper::describe(State state)
{
    switch (state) {
    case State::Saved:
    case State::Editing:
        return QString();
    case State::KeptLocally:
        return tr("草稿尚未存入数据库，已暂存于本机");
    case State::NotKept:
        return tr("草稿未能保存，也未能暂存于本机：请勿关闭");
    }
    return QString();
}

void DraftKeeper::setText(const QString &title, const QString &text)
{
    if (title == draft.title && text == draft.text)
        return;
    draft.title = title;
    draft.text = text;
    draft.changed = QDateTime::currentDateTime();
    if (draft.id == 0) {
        if (draft.isEmpty())
            return;
        draft.id = newId();
        draft.created = draft.changed;
    }
    deletedOpen = 0;
    dirty = true;
    // A second after the last edit; and while edits keep coming, no edit waits longer than
    // longestWait.
    settle.start();
    if (!longest.isActive())
        longest.start();
    updateState();
}

void DraftKeeper::flush()
{
    if (dirty)
        save();
}

void DraftKeeper::save()
{
    settle.stop();
    longest.stop();
    if (!dirty)
        return;
    dirty = false;
    const SqlAction action;
    QString reason;
    if (store.save(draft.id, draft.title, draft.text, &reason)) {
        why.clear();
        lost = false;
        folder.forget(draft.id);
        emit stored(draft);
        // The server answers again: what waited goes now.
        if (waiting)
            retryKept();
        updateState();
        return;
    }
    why = reason;
    QString unwritten;
    lost = !folder.keep(draft, &unwritten);
    if (lost) {
        // Only in the field: the next edit, or the next try, sends it again.
        dirty = true;
        why += QLatin1Char('\n') + unwritten;
    } else {
        waiting = true;
        emit stored(draft);
    }
    if (!retry.isActive())
        retry.start();
    updateState();
}

void DraftKeeper::retryKept()
{
    if (!ServerWatch::answering(store.connectionName()))
        return;
    const SqlAction action;
    const QList<Draft> kept = folder.kept();
    for (const Draft &d : kept) {
        // The open draft's newer edits go in their own save.
        if (d.id == draft.id && dirty)
            continue;
        QString reason;
        if (!store.save(d.id, d.title, d.text, &reason)) {
            why = reason;
            updateState();
            return;
        }
        folder.forget(d.id);
        emit stored(d);
    }
    waiting = !folder.kept().isEmpty();
    if (lost)
        save();
    if (!waiting && !lost) {
        why.clear();
        retry.stop();
    }
    updateState();
}

void DraftKeeper::updateState()
{
    const State next = lost ? State::NotKept
        : waiting           ? State::KeptLocally
        : dirty             ? State::Editing
                            : State::Saved;
    if (next == now)
        return;
    now = next;
    emit stateChanged(now);
}

void DraftKeeper::open(qint64 id)
{
    if (id == draft.id && id != 0) {
        emit opened(draft);
        return;
    }
    flush();
    Draft next;
    bool found = false;
    // A copy in the state folder is newer than the server's: the server did not take it.
    for (const Draft &d : folder.kept()) {
        if (d.id == id) {
            next = d;
            found = true;
        }
    }
    if (!found) {
        const SqlAction action;
        const Reply<DraftStore::Row> row = store.load(id);
        if (!row.answered()) {
            emit failed(tr("草稿未能打开，请稍后再试。"));
            return;
        }
        if (!row) {
            emit failed(tr("这份草稿已经删除。"));
            return;
        }
        next = {row->id, row->title, row->text, row->created, row->changed};
    }
    draft = next;
    dirty = false;
    lost = false;
    deletedOpen = 0;
    updateState();
    emit opened(draft);
}

void DraftKeeper::startNew()
{
    flush();
    draft = Draft();
    dirty = false;
    lost = false;
    deletedOpen = 0;
    updateState();
    emit opened(draft);
}

std::optional<Draft> DraftKeeper::remove(qint64 id)
{
    const SqlAction action;
    const Reply<DraftStore::Row> row = store.load(id);
    if (!row.answered()) {
        emit failed(tr("草稿未能删除，请稍后再试。"));
        return std::nullopt;
    }
    // The draft as it was last typed: the desk's, the state folder's copy, or the server's;
    // with the server's times where it has them, so that undelete() puts it back as it was.
    Draft gone;
    gone.id = id;
    if (row)
        gone = {row->id, row->title, row->text, row->created, row->changed};
    bool newer = false;
    for (const Draft &d : folder.kept()) {
        if (d.id == id) {
            gone.title = d.title;
            gone.text = d.text;
            newer = true;
        }
    }
    if (id == draft.id) {
        gone.title = draft.title;
        gone.text = draft.text;
        newer = newer || dirty;
        if (!row)
            gone.created = draft.created;
    }
    if (newer || !row)
        gone.changed = QDateTime::currentDateTime();
    if (!store.remove(id)) {
        emit failed(tr("草稿未能删除，请稍后再试。"));
        return std::nullopt;
    }
    folder.forget(id);
    waiting = !folder.kept().isEmpty();
    emit removed(id);
    if (id == draft.id) {
        settle.stop();
        longest.stop();
        draft = Draft();
        dirty = false;
        lost = false;
        updateState();
        emit opened(draft);
        deletedOpen = id;
    } else {
        updateState();
    }
    return gone;
}

bool DraftKeeper::undelete(const Draft &gone)
{
    const SqlAction action;
    const QDateTime when = QDateTime::currentDateTime();
    if (!store.undelete({gone.id, gone.title, gone.text,
                         gone.created.isValid() ? gone.created : when,
                         gone.changed.isValid() ? gone.changed : when})) {
        emit failed(tr("草稿未能恢复，请稍后再试。"));
        return false;
    }
    emit stored(gone);
    if (deletedOpen == gone.id && draft.id == 0 && draft.isEmpty()) {
        deletedOpen = 0;
        draft = gone;
        emit opened(draft);
    }
    return true;
}

Reply<QList<DraftStore::Listed>> DraftKeeper::list() const
{
    const SqlAction action;
    Reply<QList<DraftStore::Listed>> rows = store.list();
    if (!rows.answered())
        return rows;
    QList<DraftStore::Listed> all = *rows;
    // The state folder's drafts are newer than what the server holds of them.
    for (const Draft &d : folder.kept()) {
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const DraftStore::Listed &l) { return l.id == d.id; }),
                  all.end());
        all.append({d.id, d.title, d.firstClause(), d.changed});
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const DraftStore::Listed &a, const DraftStore::Listed &b) {
                         return a.changed > b.changed || (a.changed == b.changed && a.id > b.id);
                     });
    return all;
}
