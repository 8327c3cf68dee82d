/*
 * Loads OpenCC's character dictionaries into three hash tables and answers from them which other
 * forms a character has. The constructor passes eight dictionaries to read(), six of them merged
 * into one table of variants; after that the lookups change nothing. A dictionary that fails
 * leaves the others usable, and message keeps the latest failure.
 */
#include "text/CharacterForms.h"

#include "text/ChineseConverter.h"
#include "text/OpenCCCheck.h"

#include <opencc/Exception.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>

namespace {

// Counts code points, so a character of two UTF-16 units still passes. The 0 for anything longer
// or empty tells read() to skip it.
char32_t single(const std::string &utf8)
{
    const QList<uint> u = QString::fromStdString(utf8).toUcs4();
    return u.size() == 1 ? char32_t(u.first()) : 0;
}

void addOnce(QList<char32_t> &list, char32_t c)
{
    if (!list.contains(c))
        list << c;
}

} // namespace

const CharacterForms &CharacterForms::standard()
{
    static const CharacterForms forms(OpenCCCheck::folderOf(ChineseConverter::defaultDataFolder()));
    return forms;
}

CharacterForms::CharacterForms(const QString &dataFolder)
{
    read(dataFolder, "STCharacters", Simplified);
    read(dataFolder, "TSCharacters", Traditional);
    for (const char *name : {"TWVariants", "TWVariantsRev", "HKVariants", "HKVariantsRev",
                             "JPVariants", "JPVariantsRev"})
        read(dataFolder, name, Variants);
}

void CharacterForms::read(const QString &dataFolder, const char *name, Table table)
{
    const QString path = QDir(dataFolder).filePath(QLatin1String(name) + QLatin1String(".ocd2"));
    // A damaged table can crash OpenCC where no catch helps: a child process loads it first.
    const QString checked = OpenCCCheck::failure(dataFolder, QLatin1String(name));
    if (!checked.isEmpty()) {
        message = checked;
        return;
    }
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        message = QStringLiteral("cannot open %1").arg(path);
        return;
    }
    try {
        const opencc::LexiconPtr lexicon = opencc::MarisaDict::NewFromFile(file)->GetLexicon();
        for (size_t i = 0; i < lexicon->Length(); ++i) {
            const opencc::DictEntry *entry = lexicon->At(i);
            const char32_t key = single(entry->Key());
            if (!key)
                continue;
            // Found or created here, so the six variant dictionaries add to one list for a key
            // they share.
            QList<char32_t> &values = tables[table][key];
            for (const std::string &v : entry->Values())
                if (const char32_t t = single(v))
                    addOnce(values, t);
        }
    } catch (const opencc::Exception &e) {
        message = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        message = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(e.what()));
    }
    // Reached after a caught exception too; entries read before it stay in the table.
    std::fclose(file);
}

bool CharacterForms::isSimplifiedOnly(char32_t c) const
{
    const auto it = tables[Simplified].constFind(c);
    // 后 maps to 后 and 後, so it holds itself and gives false; 关 lacks itself and gives true. An
    // unknown character gives false.
    return it != tables[Simplified].constEnd() && !it->contains(c);
}

bool CharacterForms::isTraditionalOnly(char32_t c) const
{
    const auto it = tables[Traditional].constFind(c);
    return it != tables[Traditional].constEnd() && !it->contains(c);
}

QList<char32_t> CharacterForms::variantsOf(char32_t c) const
{
    QList<char32_t> forms;
    for (const auto &table : tables)
        for (char32_t v : table.value(c))
            addOnce(forms, v);
    for (char32_t s : tables[Traditional].value(c))
        for (char32_t t : tables[Simplified].value(s))
            addOnce(forms, t);
    // The way back through the simplified form can bring in c itself: 後 leads to 后, and 后 to both
    // 后 and 後.
    forms.removeAll(c);
    return forms;
}
