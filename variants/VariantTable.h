#pragma once

#include "variants/VariantPair.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Which of the pairs seen in lined-up texts search folds, and why: a pair is admitted when
// it was seen in at least `minPoems` poems, or when Unihan's kSemanticVariant or kZVariant
// also states it (read through t2s; kSpecializedSemanticVariant, a variant in some senses
// only, is not read). A pair of the exclusion list is never admitted. Nothing is closed
// over: a character folds with the one other character of its row only, so a pair that
// shares a character with a stronger pair (more poems, then a Unihan field, then the
// characters' order) is left out, and says so.
class VariantTable
{
public:
    static constexpr int minPoems = 2;

    struct Row
    {
        VariantPair pair;
        char32_t representative = 0; // what both fold to
        QStringList poems; // the lined-up poems it was seen in
        QStringList unihan; // the Unihan fields that state it
    };
    struct LeftOut
    {
        VariantPair pair;
        int poems = 0;
        QString reason;
    };

    // The pairs that Unihan_Variants.txt states in `fields`, each character through `t2s`,
    // with the fields that state each; a pair that t2s makes one character is none.
    static QHash<VariantPair, QStringList>
    unihanPairs(const QByteArray &variantsFile, const std::function<QString(const QString &)> &t2s,
                const QStringList &fields = {QStringLiteral("kSemanticVariant"),
                                             QStringLiteral("kZVariant")});
    // The exclusion list: lines of two characters and the reason, tab-separated; # opens
    // a comment. The characters are taken through `t2s` as the texts are.
    static QHash<VariantPair, QString>
    exclusions(const QByteArray &file, const std::function<QString(const QString &)> &t2s,
               QString *error = nullptr);

    // `frequency` gives how often a character occurs in the collection: the more frequent
    // of a pair is its representative, so that most normalized text stays as it is.
    VariantTable(const QHash<VariantPair, QStringList> &seen,
                 const QHash<VariantPair, QStringList> &unihan,
                 const QHash<VariantPair, QString> &excluded,
                 const std::function<qint64(char32_t)> &frequency);

    // Strongest first.
    QList<Row> rows() const { return admitted; }
    QList<LeftOut> leftOut() const { return others; }

    // The table as text/data/variants.tsv holds it, `header` (comment lines) first; and
    // the pairs left out that a reader may look for, in the same form.
    QByteArray table(const QStringList &header) const;
    QByteArray leftOutTable(const QStringList &header) const;

private:
    QList<Row> admitted;
    QList<LeftOut> others;
};
