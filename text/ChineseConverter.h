#pragma once

#include <QString>

// Converts between simplified and traditional script through OpenCC (its s2t.json and
// t2s.json configurations). The importer matches names across corpora with it, search
// folds both scripts into one, and the reader shows the collection in the script chosen.
// A conversion never changes what is stored.
class ChineseConverter
{
public:
    enum Direction { ToTraditional, ToSimplified };

    // dataFolder holds OpenCC's configurations and dictionaries; empty for OpenCC's own.
    explicit ChineseConverter(Direction direction = ToTraditional,
                              const QString &dataFolder = defaultDataFolder());
    ~ChineseConverter();
    ChineseConverter(const ChineseConverter &) = delete;
    ChineseConverter &operator=(const ChineseConverter &) = delete;

    // LUMO_OPENCC_DATA when set, else empty (OpenCC's own data).
    static QString defaultDataFolder();

    // False when OpenCC or its data files cannot be loaded, or a conversion failed inside
    // OpenCC; error() says why.
    bool isValid() const;
    QString error() const { return message; }

    // The whole text, NUL characters included. Returns the text unchanged when OpenCC is
    // not available, or fails on it (isValid() is false from then on).
    QString convert(const QString &text) const;

private:
    QString convertPiece(const QString &text) const;

    void *handle = nullptr;
    mutable bool failed = false;
    mutable QString message;
};
