#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The search benchmark's peer: SQLite FTS5 over the same normalized texts as the index
// (title, poet's name, text, anthologies' texts), through Qt's SQLite driver. One token per
// character: each character is written as a token of its own (its code point in hex), so
// that FTS5's own tokenizer splits nothing else and folds nothing; punctuation and line
// breaks are tokens too, so that no phrase runs across them. A query is each word as one
// phrase, all of them required.
class Fts5Peer
{
public:
    // Opens the peer's file, building it from the benchmark's scan table (on the MariaDB
    // connection `source`) when the file was built for another index set.
    bool open(const QString &fileName, const QString &source, const QString &scanTable,
              const QString &set, QString *why);
    // The number of poems that hold every word.
    std::optional<int> count(const QStringList &words) const;

    static QString tokens(const QString &text);

private:
    QString connection = QStringLiteral("fts5_peer");
};
