#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

struct FormCheck;

// How the regulated verse of 唐 and 宋 in the collection fills each slot of a form
// (prosody/data/form-shares.tsv, which scripts/form-shares counts): for each form (五绝 七绝
// 五律 七律), pattern and rhyme tone, the poems that the check calls regular (合律,
// 合律（…）), and at each slot how many of them put a level and an oblique character there
// (a character of two tones counts for neither).
class FormShares
{
    Q_DECLARE_TR_FUNCTIONS(FormShares)

public:
    // The committed table, read once.
    static const FormShares &standard();
    // Reads lines of `form TAB pattern TAB rhyme tone (平|仄) TAB poems TAB clause TAB
    // character TAB level TAB oblique`, clause and character from 1; # comments.
    explicit FormShares(const QString &tsv);

    // What the collection does at one slot of the form and pattern that `check` chose
    // (clause and index from 0), in the tone opposite to the one the slot asks for (either
    // slot's level share at a free one): "唐宋七律仄起首句入韵者2135首，第1句第2字用平者1%".
    // Empty when the check does not apply or the table has no such poems.
    QString tip(const FormCheck &check, int clause, int index) const;

    struct Slot
    {
        int poems = 0;
        int level = 0;
        int oblique = 0;
    };
    // The counts at one slot (clause and index from 0); all 0 when none.
    Slot slot(const QString &form, const QString &pattern, bool obliqueRhymes, int clause,
              int index) const;
    // 五绝, 七绝, 五律, 七律 for FormCheck::form's 五言绝句 … 七言律诗.
    static QString shortForm(const QString &form);

private:
    static QString key(const QString &form, const QString &pattern, bool obliqueRhymes, int clause,
                       int index);
    QHash<QString, Slot> counts;
};
