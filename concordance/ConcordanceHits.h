#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The poems a search finds (search/PoemSearch: every word in the title, the poet's name, the
// text or an anthology's text) and, for each, how often the first word occurs in the poem's
// own text, overlapping occurrences included; read from the search index a part at a time.
// Two ways to the same answer: Groonga's own select through mroonga_command, where the
// server offers it (Lumo's private instance), else MATCH … AGAINST.
class ConcordanceHits
{
    Q_DECLARE_TR_FUNCTIONS(ConcordanceHits)

public:
    enum Path { Groonga, Match };

    struct Hit
    {
        int id = 0;
        int occurrences = 0;
        bool operator==(const Hit &o) const { return id == o.id && occurrences == o.occurrences; }
    };

    explicit ConcordanceHits(
        const QString &connection = QLatin1String(QSqlDatabase::defaultConnection));

    // The path the connection's server allows.
    static Path pathOf(const QString &connection);

    // Reads the index's description; false when there is none (error() says why).
    bool start(const QStringList &words, Path path);
    int parts() const { return partCount; }
    QStringList words() const { return searched; }
    QString version() const { return stamp; }
    Path path() const { return way; }

    // A part's hits in id order; nullopt when the statement failed.
    std::optional<QList<Hit>> hits(int part);
    // The hits of the parts from `first` on, in id order. Where the occurrences are counted
    // by the server's SQL (countedBySql()), the parts are read at once on connections of
    // their own, one per thread: each costs the server the reading of every text it finds.
    // Those are copies of the connection as start() found it, so this may run on another
    // thread than start()'s; the other path uses the connection itself.
    std::optional<QList<Hit>> allHits(int first = 1);
    // Whether the server counts the occurrences from the texts (a single character, or
    // MATCH): the slower path, which reads each text it finds.
    bool countedBySql() const;
    // A part's hits with their text as the index holds it (normalized), in id order.
    std::optional<QList<QPair<int, QString>>> texts(int part);

    QString error() const { return message; }
    bool serverAway() const { return away; }

    // The SQL expression of the first word's occurrences in `body`, its values appended.
    static QString occurrencesExpression(const QString &word, QVariantList &values);

private:
    std::optional<QList<Hit>> groongaHits(int part);
    std::optional<QList<Hit>> matchHits(int part);
    bool failed(const class QSqlQuery &q);

    QString connection;
    QSqlDatabase source;
    QStringList searched;
    QString phrase;
    QString set;
    QString stamp;
    QString message;
    Path way = Match;
    int partCount = 0;
    bool away = false;
};
