/*
 * Reads, writes and compares the options by looping over one table of keys and member pointers. A
 * field without a row in that table would be neither stored nor compared, so a new option needs
 * its row here.
 */
#include "print/HandoutOptions.h"

#include <QSettings>

namespace {

// The options by their keys in window.conf: one line each for read, write and compare.
struct Field
{
    const char *key;
    // Names a bool member without an object; o.*f.value then reaches that member in a given
    // HandoutOptions.
    bool HandoutOptions::*value;
};

// The strings are the stored keys: renaming one leaves the saved value unread, and the option
// falls back to its default.
constexpr Field fields[] = {
    {"toneMarks", &HandoutOptions::toneMarks},     {"pinyin", &HandoutOptions::pinyin},
    {"explanation", &HandoutOptions::explanation}, {"annotations", &HandoutOptions::annotations},
    {"anthologies", &HandoutOptions::anthologies}, {"tags", &HandoutOptions::tags},
    {"biography", &HandoutOptions::biography},     {"onePage", &HandoutOptions::onePage},
    {"searchMarks", &HandoutOptions::searchMarks}, {"readerNote", &HandoutOptions::readerNote},
};

const QString group = QStringLiteral("handout");

} // namespace

HandoutOptions HandoutOptions::read(QSettings &settings)
{
    // Starts with the defaults from the header, which stand wherever no valid value is found.
    HandoutOptions o;
    settings.beginGroup(group);
    for (const Field &f : fields) {
        // A missing key gives an empty string, which matches neither word; " TRUE " matches after
        // trimming, while "1" does not.
        const QString kept = settings.value(QLatin1String(f.key)).toString().trimmed();
        // Only a plain true or false is the reader's; anything else keeps the default.
        if (kept.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            o.*f.value = true;
        else if (kept.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            o.*f.value = false;
    }
    // Closes the group, or the caller's next keys would land under "handout" too.
    settings.endGroup();
    return o;
}

void HandoutOptions::write(QSettings &settings) const
{
    settings.beginGroup(group);
    for (const Field &f : fields)
        settings.setValue(QLatin1String(f.key), this->*f.value);
    settings.endGroup();
}

bool HandoutOptions::operator==(const HandoutOptions &o) const
{
    for (const Field &f : fields)
        if (this->*f.value != o.*f.value)
            return false;
    return true;
}
