/*
 * Converts stored texts to the chosen script just before they are shown. setScript() first makes
 * sure that the converter loads, then switches and signals, so both show() functions can count on
 * a converter whenever the script is not Stored. Converters are made on first use and kept. Single
 * texts also go through a small cache that holds results for the current script only.
 */
#include "text/DisplayScript.h"

#include "text/ChineseConverter.h"

namespace {

// Enough for the three panes of a poem and the status text; cleared rather than aged.
constexpr int recentLimit = 16;

} // namespace

DisplayScript::DisplayScript(QObject *parent)
    : DisplayScript(ChineseConverter::defaultDataFolder(), parent)
{
}

DisplayScript::DisplayScript(const QString &dataFolder, QObject *parent)
    : QObject(parent), folder(dataFolder)
{
}

// Defined here, where ChineseConverter is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
DisplayScript::~DisplayScript() = default;

// Null means that no conversion is needed, not that one failed. A converter that failed to load is
// kept as well, so its error stays readable and the load is not tried again.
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
        // Cleared before the signal, because views that call show() from their slots would
        // otherwise get texts in the previous script.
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
    const QString shown = converter(current)->convert(stored);
    // With 16 texts held, the next new one empties the cache and becomes its only entry.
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
    const QStringList shown = converter(current)->convert(stored.join(separator)).split(separator);
    // "a" and "b\nc" are joined to three lines for two texts, so the pieces no longer match and
    // each text is converted alone.
    if (shown.size() == stored.size())
        return shown;
    QStringList each;
    each.reserve(stored.size());
    for (const QString &text : stored)
        each << converter(current)->convert(text);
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

// An unknown name gives Stored, just as "stored" does; only ok tells them apart.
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
