#pragma once

#include "search/SearchIndex.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>
#include <utility>

// Compares the index's probe counts with what the engine finds now (SearchIndex::damage)
// on a thread and a connection of its own, so the window never waits for it. Row counts
// and CHECK TABLE stay content with a lexicon cut short; the probes do not. First it asks
// Groonga for every part's engine objects (EngineObjects): a part whose file is gone is
// damage, and is not probed; when all are there, Groonga's selects may be used again
// (GroongaCommand::objectsPresent).
class SearchIndexCheck : public QObject
{
    Q_OBJECT

public:
    explicit SearchIndexCheck(QObject *parent = nullptr);
    // Waits for a check still running: its connection times out as the reader's does.
    ~SearchIndexCheck() override;

    // Checks the index that `info` describes, on a copy of `connection`; the answer comes
    // as checked(). Asked while a check runs, it checks again once that one has ended:
    // the server may have been away under it.
    void start(const SearchIndex::Info &info,
               const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));
    bool isRunning() const { return running; }

signals:
    // `damage` is empty while the index finds what it was built with; `reconnections`
    // is Sql::reconnections() as the check began. Not emitted when the server did not
    // answer: nothing is known then.
    void checked(const QString &version, const QString &damage, quint64 reconnections);

private:
    std::thread worker;
    std::atomic<bool> running{false};
    // A check asked for while one ran.
    std::optional<std::pair<SearchIndex::Info, QString>> next;
};
