#pragma once

#include <QString>

// The text of a running number within its parent, as the poet and poem codes carry it:
// four digits up to 9999 ("0023"), then a letter and five digits (10000 is "A00000",
// 109999 "A99999", 110000 "B00000", up to "Z99999"). The wider codes sort after every
// four-digit one in the binary collation, so the lists' order is the numbers' order and
// every code given before the wider form came stays as it was.
class CatalogueCode
{
public:
    // How many numbers have a code: 0 to count() - 1.
    static int count();
    // The code of `number`, or an empty text when it has none (out of room).
    static QString of(int number);
    // The number a code stands for, or -1 for a text that is no code.
    static int numberOf(const QString &code);
};
