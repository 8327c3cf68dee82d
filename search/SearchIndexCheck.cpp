#include "search/SearchIndexCheck.h"

#include "db/WorkerConnection.h"

SearchIndexCheck::SearchIndexCheck(QObject *parent) : QObject(parent) { }

SearchIndexCheck::~SearchIndexCheck()
{
    if (worker.joinable())
        worker.join();
}

void SearchIndexCheck::start(const SearchIndex::Info &info, const QString &connection)
{
    if (running)
        return;
    if (worker.joinable())
        worker.join();
    running = true;
    // The handle is read here, on its own thread; the copy is made and used on the worker.
    const QSqlDatabase from = QSqlDatabase::database(connection, false);
    const QString name = QStringLiteral("lumo_index_check_%1").arg(++runs);
    worker = std::thread([this, from, name, info] {
        QString damage;
        bool answered = false;
        // Without a connection nothing was answered, and nothing is said.
        WorkerConnection::run(from, name, [&](const QString &on) {
            damage = SearchIndex::damage(info, on, &answered);
            return QString();
        });
        QMetaObject::invokeMethod(
            this,
            [this, version = info.version, damage, answered] {
                running = false;
                if (answered)
                    emit checked(version, damage);
            },
            Qt::QueuedConnection);
    });
}
