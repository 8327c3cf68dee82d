#pragma once

#include <QString>

// Simplified to traditional script through OpenCC (config s2t.json). Used only to match
// names and titles across corpora, never to change a stored text.
class ChineseConverter
{
public:
    ChineseConverter();
    ~ChineseConverter();
    ChineseConverter(const ChineseConverter &) = delete;
    ChineseConverter &operator=(const ChineseConverter &) = delete;

    bool isValid() const;
    QString error() const { return message; }
    // Returns the text unchanged when OpenCC is not available.
    QString toTraditional(const QString &text) const;

private:
    void *handle = nullptr;
    QString message;
};
