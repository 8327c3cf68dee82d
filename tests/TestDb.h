#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A scratch database of its own for one test program, on the private test server named
// by the settings (scripts/test writes them), with the memory database beside it that its
// history and bookmark views show. It holds the empty tables, and
// LUMO_DB_NAME points at it, so a LumoWidget built afterwards connects to it.
// Dropped again on destruction.
class TestDb
{
public:
    explicit TestDb(const QString &tag = QString());
    ~TestDb();

    bool isOpen() const { return open; }
    QString name() const { return database; }
    // The database that holds the readers' history and bookmark rows.
    QString memory() const;
    QString connection() const;

    // Runs a statement on the scratch database (not on the reader's connection).
    QSqlQuery exec(const QString &statement, const QVariantList &values = {});
    int count(const QString &table);
    // Empties the five tables.
    void clear();

private:
    QString database;
    bool open = false;
};
