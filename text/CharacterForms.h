#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The other forms of a character that OpenCC's character tables give. The traditional
// characters that one simplified character stands for (STCharacters, one to many: 后 for
// 后 and 後, 干 for 幹, 乾 and 干), which a simplified text is looked up in; and the
// variants of the other tables (TSCharacters, the Taiwan, Hong Kong and Japanese variants
// both ways, and a traditional character's simplified form taken back to traditional),
// for a character that a table of readings lacks (衆 for 眾, 説 for 說).
class CharacterForms
{
public:
    // OpenCC's data (LUMO_OPENCC_DATA, else OpenCC's own folder), read once.
    static const CharacterForms &standard();
    // Reads the tables in `dataFolder`; a table that cannot be read is left out, and
    // error() names it.
    explicit CharacterForms(const QString &dataFolder);
    CharacterForms() = default;

    // The forms STCharacters gives, the character itself among them when it is one;
    // empty for a character the table does not hold.
    QList<char32_t> traditionalOf(char32_t simplified) const
    {
        return tables[Simplified].value(simplified);
    }
    // A simplified form that traditional script does not write (关, 鸠): STCharacters
    // gives it other forms only. Its counterpart, a traditional form that TSCharacters
    // simplifies (關, 鳩).
    bool isSimplifiedOnly(char32_t c) const;
    bool isTraditionalOnly(char32_t c) const;
    // Every other form the tables give, each once, the character itself left out.
    QList<char32_t> variantsOf(char32_t c) const;
    QString error() const { return message; }

private:
    enum Table { Simplified, Traditional, Variants };
    void read(const QString &dataFolder, const char *name, Table table);

    QHash<char32_t, QList<char32_t>> tables[3];
    QString message;
};
