/*
 * Turns stored texts into the script chosen for display and puts back the characters the reading
 * font lacks. setScript() asks first whether the conversion loads, then switches, empties the
 * recent results and emits changed(). show() passes a text through the converter of the current
 * script, created on first need, and then through withoutGaps(), which looks characters up in a
 * table read from the resources. A single text is remembered in recent; a list is converted as one
 * joined piece and is not.
 */
#include "text/DisplayScript.h"

#include "text/ChineseConverter.h"

#include <QFile>

namespace {

// Enough for the three panes of a poem and the status text; cleared rather than aged.
constexpr int recentLimit = 16;

// The map runs backwards, from the character a conversion gives to the one it came from: a row
// with 鞾 and then 𫖇 yields gaps[𫖇] = 鞾. Where two rows give the same character, the first counts.
// Without the resource the map is empty and withoutGaps() changes nothing.
QHash<char32_t, char32_t> readGaps(const char *script)
{
    QHash<char32_t, char32_t> gaps;
    QFile file(QStringLiteral(":/lumo/text/font-gaps.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return gaps;
    const QByteArray name(script);
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (line.startsWith('#') || fields.size() < 3 || fields.at(0) != name)
            continue;
        const QList<uint> from = QString::fromUtf8(fields.at(1)).toUcs4();
        const QList<uint> to = QString::fromUtf8(fields.at(2)).toUcs4();
        if (from.size() == 1 && to.size() == 1 && !gaps.contains(to.first()))
            gaps.insert(to.first(), from.first());
    }
    return gaps;
}

} // namespace

const QHash<char32_t, char32_t> &DisplayScript::fontGaps(Script script)
{
    // Both tables are read at the first call, whichever script it names, and live until the
    // program ends, so the returned reference may be kept.
    static const QHash<char32_t, char32_t> simplified = readGaps("simplified");
    static const QHash<char32_t, char32_t> traditional = readGaps("traditional");
    static const QHash<char32_t, char32_t> none;
    return script == Simplified ? simplified : script == Traditional ? traditional : none;
}

QString DisplayScript::withoutGaps(const QString &stored, const QString &shown, Script script)
{
    const QHash<char32_t, char32_t> &gaps = fontGaps(script);
    // Every lacking character is outside the Basic Multilingual Plane or rare within it:
    // most texts hold none, and are given back as they are.
    bool any = false;
    for (qsizetype i = 0; i < shown.size() && !any; ++i) {
        const bool pair = shown.at(i).isHighSurrogate() && i + 1 < shown.size()
            && shown.at(i + 1).isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(shown.at(i), shown.at(i + 1)) : shown.at(i).unicode();
        any = gaps.contains(c);
        // The low half of a pair is skipped, or it would be looked up as a character by itself.
        i += pair ? 1 : 0;
    }
    if (!any)
        return shown;
    const QList<uint> from = stored.toUcs4();
    QList<uint> to = shown.toUcs4();
    // Compared in code points, not UTF-16 units: 鞾 takes one unit and 𫖇 two, yet each list has one
    // entry and the places match.
    const bool aligned = from.size() == to.size();
    for (qsizetype i = 0; i < to.size(); ++i) {
        const auto gap = gaps.constFind(to.at(i));
        if (gap == gaps.cend())
            continue;
        // A lacking character stored as it is stays: it came from nowhere else.
        if (aligned)
            to[i] = from.at(i);
        else
            to[i] = gap.value();
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(to.constData()), to.size());
}

DisplayScript::DisplayScript(QObject *parent)
    : DisplayScript(ChineseConverter::defaultDataFolder(), parent)
{
}

DisplayScript::DisplayScript(const QString &dataFolder, QObject *parent)
    : QObject(parent), folder(dataFolder)
{
}

// Defined here, where ChineseConverter is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete one.
DisplayScript::~DisplayScript() = default;

// Null stands for Stored, which needs no conversion. A converter that failed to load is kept too,
// so that its error() can still be asked for.
const ChineseConverter *DisplayScript::converter(Script script) const
{
    switch (script) {
    case Simplified:
        if (!simplifier)
            simplifier = std::make_unique<ChineseConverter>(ChineseConverter::ToSimplified, folder);
        return simplifier.get();
    case Traditional:
        if (!traditionalizer)
            traditionalizer =
                std::make_unique<ChineseConverter>(ChineseConverter::ToTraditional, folder);
        return traditionalizer.get();
    case Stored:
        break;
    }
    return nullptr;
}

bool DisplayScript::isAvailable(Script script) const
{
    const ChineseConverter *c = converter(script);
    return !c || c->isValid();
}

QString DisplayScript::unavailableReason(Script script) const
{
    const ChineseConverter *c = converter(script);
    return c && !c->isValid() ? c->error() : QString();
}

bool DisplayScript::setScript(Script script)
{
    if (!isAvailable(script))
        return false;
    if (script != current) {
        current = script;
        // Entries are keyed by the stored text alone, so those of the former script must go before
        // changed() makes the views ask again.
        recent.clear();
        emit changed(current);
    }
    return true;
}

QString DisplayScript::show(const QString &stored) const
{
    if (current == Stored || stored.isEmpty())
        return stored;
    const auto found = recent.constFind(stored);
    if (found != recent.cend())
        return found.value();
    const QString shown = withoutGaps(stored, converter(current)->convert(stored), current);
    if (recent.size() >= recentLimit)
        recent.clear();
    recent.insert(stored, shown);
    return shown;
}

QStringList DisplayScript::show(const QStringList &stored) const
{
    if (current == Stored || stored.isEmpty())
        return stored;
    // OpenCC never converts across a line break, so the texts come back one per line,
    // unless one of them held a line break itself.
    const QChar separator = QLatin1Char('\n');
    const QString joined = stored.join(separator);
    const QStringList shown =
        withoutGaps(joined, converter(current)->convert(joined), current).split(separator);
    // Three texts join with two breaks and split into three lines; a break inside one of them
    // makes four, and then each text is converted by itself.
    if (shown.size() == stored.size())
        return shown;
    QStringList each;
    each.reserve(stored.size());
    for (const QString &text : stored)
        each << withoutGaps(text, converter(current)->convert(text), current);
    return each;
}

QString DisplayScript::name(Script script)
{
    switch (script) {
    case Simplified:
        return QStringLiteral("simplified");
    case Traditional:
        return QStringLiteral("traditional");
    case Stored:
        break;
    }
    return QStringLiteral("stored");
}

DisplayScript::Script DisplayScript::fromName(const QString &name, bool *ok)
{
    for (Script script : {Stored, Simplified, Traditional}) {
        if (name == DisplayScript::name(script)) {
            if (ok)
                *ok = true;
            return script;
        }
    }
    if (ok)
        *ok = false;
    return Stored;
}
