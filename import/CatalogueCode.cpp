/*
 * Turns a running number into its catalogue code and back, with a narrow range of four digits
 * followed by a wide one of a letter and five digits.
 */
#include "import/CatalogueCode.h"

namespace {

constexpr int narrow = 10000; // "0000" to "9999"
constexpr int perLetter = 100000; // "A00000" to "A99999"

} // namespace

int CatalogueCode::count()
{
    // 10000 + 26 * 100000 = 2610000, so the last number with a code is 2609999.
    return narrow + 26 * perLetter;
}

QString CatalogueCode::of(int number)
{
    if (number < 0 || number >= count())
        return QString();
    if (number < narrow)
        return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    // For 110000, `wide` is 100000: the quotient 1 gives "B" and the remainder 0 gives "00000".
    const int wide = number - narrow;
    return QChar(QLatin1Char(char('A' + wide / perLetter)))
        + QStringLiteral("%1").arg(wide % perLetter, 5, 10, QLatin1Char('0'));
}

int CatalogueCode::numberOf(const QString &code)
{
    bool ok = false;
    if (code.size() == 4) {
        const int n = code.toInt(&ok);
        return ok && n >= 0 ? n : -1;
    }
    if (code.size() == 6 && code.at(0) >= QLatin1Char('A') && code.at(0) <= QLatin1Char('Z')) {
        const int n = code.mid(1).toInt(&ok);
        return ok && n >= 0 ? narrow + (code.at(0).unicode() - 'A') * perLetter + n : -1;
    }
    return -1;
}
