#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ChineseConverter;

// The script the collection is shown in: as stored, simplified or traditional (OpenCC).
// For display only: what is stored, compared, signalled and kept stays as it was read,
// and a view converts a copy at the moment it shows a text. Every view follows changed().
// A character that a conversion gives and the reading font lacks (text/data/font-gaps.tsv,
// 鞾 → 𫖇 in 简体) is shown as stored, never as a box.
class DisplayScript : public QObject
{
    Q_OBJECT

public:
    enum Script { Stored, Simplified, Traditional };
    Q_ENUM(Script)

    // OpenCC's own data, or the folder that LUMO_OPENCC_DATA names.
    explicit DisplayScript(QObject *parent = nullptr);
    // dataFolder holds OpenCC's configurations and dictionaries.
    DisplayScript(const QString &dataFolder, QObject *parent);
    ~DisplayScript() override;

    Script script() const { return current; }
    // Refused (false) for a script whose conversion cannot be loaded.
    bool setScript(Script script);

    // Stored always is; the others when OpenCC and its data load. The data is loaded on
    // the first question about a script, not before.
    bool isAvailable(Script script) const;
    // Why a script is not available: OpenCC's own message.
    QString unavailableReason(Script script) const;

    // The stored text in the current script; as Stored, the very same string.
    QString show(const QString &stored) const;
    // The same for many texts, in one call of OpenCC: one call per text would cost more
    // than the conversion itself on a list of thousands of names.
    QStringList show(const QStringList &stored) const;

    // The characters that the conversion to `script` gives and the reading font lacks,
    // each with the one it came from: what the table of scripts/font-gaps holds.
    static const QHash<char32_t, char32_t> &fontGaps(Script script);
    // `shown`, the conversion of `stored` to `script`, with each character of fontGaps()
    // put back to the one it came from: the one at the same place of `stored` where the
    // two are as long, else the table's.
    static QString withoutGaps(const QString &stored, const QString &shown, Script script);

    // The names the window settings keep: "stored", "simplified", "traditional".
    static QString name(Script script);
    static Script fromName(const QString &name, bool *ok = nullptr);

signals:
    void changed(DisplayScript::Script script);

private:
    const ChineseConverter *converter(Script script) const;

    QString folder;
    Script current = Stored;
    mutable std::unique_ptr<ChineseConverter> simplifier;
    mutable std::unique_ptr<ChineseConverter> traditionalizer;
    // The panes ask for the same few texts several times for each poem shown.
    mutable QHash<QString, QString> recent;
};
