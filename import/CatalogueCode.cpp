#include "import/CatalogueCode.h"

namespace {

constexpr int narrow = 10000; // "0000" to "9999"
constexpr int perLetter = 100000; // "A00000" to "A99999"

} // namespace

int CatalogueCode::count()
{
    return narrow + 26 * perLetter;
}

QString CatalogueCode::of(int number)
{
    if (number < 0 || number >= count())
        return QString();
    if (number < narrow)
        return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    const int wide = number - narrow;
    return QChar(QLatin1Char(char('A' + wide / perLetter)))
        + QStringLiteral("%1").arg(wide % perLetter, 5, 10, QLatin1Char('0'));
}
