#include "search/SearchIndexCheck.h"

#include "db/Sql.h"
#include "db/WorkerConnection.h"
#include "search/EngineObjects.h"
#include "search/GroongaCommand.h"

namespace {

// The checks' connections by a number of the whole program: two sessions check at once (a
// window and a list's dock), and a name taken twice closes the other's connection under it.
std::atomic<int> runs{0};

} // namespace

SearchIndexCheck::SearchIndexCheck(QObject *parent) : QObject(parent) { }

SearchIndexCheck::~SearchIndexCheck()
{
    if (worker.joinable())
        worker.join();
}

void SearchIndexCheck::start(const SearchIndex::Info &info, const QString &connection)
{
    if (running) {
        next.emplace(info, connection);
        return;
    }
    if (worker.joinable())
        worker.join();
    running = true;
    // The handle is read here, on its own thread; the copy is made and used on the worker.
    const QSqlDatabase from = QSqlDatabase::database(connection, false);
    const QString name = QStringLiteral("lumo_index_check_%1").arg(++runs);
    // Read before the check's own connection is opened: a reconnection after this one
    // is checked again.
    const quint64 reconnections = Sql::reconnections();
    worker = std::thread([this, from, name, info, reconnections] {
        QString damage;
        bool answered = false;
        // Without a connection nothing was answered, and nothing is said.
        WorkerConnection::run(from, name, [&](const QString &on) {
            for (int part = 0; part <= info.parts; ++part) {
                const QString table = part == 0 ? SearchIndex::headTable(info.set)
                                                : SearchIndex::partTable(part, info.set);
                const QString missing = EngineObjects::missing(table, on);
                if (!missing.isEmpty()) {
                    answered = true;
                    damage = QStringLiteral("the file of %1 is missing").arg(missing);
                    return QString();
                }
            }
            damage = SearchIndex::damage(info, on, &answered);
            // Asked and answered: no part's file is gone.
            if (answered)
                GroongaCommand::objectsPresent(reconnections);
            return QString();
        });
        QMetaObject::invokeMethod(
            this,
            [this, version = info.version, damage, answered, reconnections] {
                running = false;
                if (answered)
                    emit checked(version, damage, reconnections);
                // A check started by a receiver of checked() covers the one asked for.
                const auto again = std::move(next);
                next.reset();
                if (again && !running)
                    start(again->first, again->second);
            },
            Qt::QueuedConnection);
    });
}
