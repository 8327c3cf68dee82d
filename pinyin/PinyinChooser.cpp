/*
 * Chooses one reading for each character of a poem's clauses by narrowing the table's readings in
 * steps: colloquial ones go first, then a slot's tone may keep one class, then a word around the
 * character may settle it, and otherwise the commonest one left wins. The list overload walks the
 * clauses and calls the single-character one, which also records the reason and the other
 * readings.
 */
#include "pinyin/PinyinChooser.h"

#include <algorithm>

namespace {

// The commonest of `readings`: the highest kHanyuPinlu count, then kMandarin's default,
// then the first.
const ModernReading *commonestOf(const QList<const ModernReading *> &readings)
{
    const ModernReading *best = nullptr;
    // Strict comparisons keep the earlier reading on a full tie. An empty list gives null, so
    // callers make sure there is at least one reading.
    for (const ModernReading *r : readings)
        if (!best || r->count > best->count
            || (r->count == best->count && r->isDefault && !best->isDefault))
            best = r;
    return best;
}

bool holdsWord(const Clause &clause, int index, const PinyinTable::Word &word)
{
    // The word must lie wholly inside the clause. If the character is second in the word (at 1)
    // but first in the clause (index 0), start is -1 and the word is refused.
    const int start = index - word.at;
    if (start < 0 || start + word.characters.size() > clause.characters.size())
        return false;
    for (int k = 0; k < word.characters.size(); ++k)
        if (clause.characters.at(start + k) != word.characters.at(k))
            return false;
    return true;
}

} // namespace

PinyinChooser::PinyinChooser(const PinyinTable &pinyinTable) : table(pinyinTable) { }

QList<PinyinChoice> PinyinChooser::choose(const QList<Clause> &clauses,
                                          const QList<Tone> &wanted) const
{
    QList<PinyinChoice> chosen;
    // Runs on across clauses: after a first clause of five, the next one starts at wanted[5].
    // Slots beyond the list's end count as Unknown.
    int n = 0;
    for (const Clause &clause : clauses)
        for (int i = 0; i < clause.size(); ++i, ++n)
            chosen << choose(clause, i, wanted.value(n, Tone::Unknown));
    return chosen;
}

PinyinChoice PinyinChooser::choose(const Clause &clause, int index, Tone wanted) const
{
    PinyinChoice choice;
    choice.offset = clause.offsets.at(index);
    choice.character = clause.characters.at(index);
    // The lists below hold pointers into this one, so it has to stay alive and unchanged until the
    // choice is made.
    const QList<ModernReading> all = table.readings(choice.character);
    // 1. The 白读 left out, unless the character has no other reading.
    QList<const ModernReading *> usable;
    for (const ModernReading &r : all)
        if (!r.colloquial)
            usable << &r;
    if (usable.isEmpty())
        for (const ModernReading &r : all)
            usable << &r;
    // With no readings at all, the choice keeps its offset and character, an empty syllable and
    // Reason::None.
    if (usable.isEmpty())
        return choice;
    const ModernReading *commonest = commonestOf(usable);
    choice.commonest = commonest->syllable;
    choice.readings << commonest->syllable;
    for (const ModernReading *r : usable)
        if (r != commonest)
            choice.readings << r->syllable;

    // 2. The form: a slot's tone, where the character has readings of both classes.
    QList<const ModernReading *> candidates = usable;
    bool formDecides = false;
    if (Tones::certain(wanted)) {
        QList<const ModernReading *> ofClass;
        for (const ModernReading *r : usable)
            if (r->tone == wanted)
                ofClass << r;
        // The tone decides only if it parts the readings. One level and one oblique reading in a
        // level slot leave one candidate; two level readings leave both, and the form has decided
        // nothing.
        if (!ofClass.isEmpty() && ofClass.size() < usable.size()) {
            candidates = ofClass;
            formDecides = true;
            // Stays set even when a word then picks among the readings of this class, so it does
            // not by itself mean Reason::Form.
            choice.wanted = wanted;
        }
    }
    // 3. A word, among the readings left, or with a reading of its own that the slot allows.
    if (!formDecides || candidates.size() > 1)
        for (const PinyinTable::Word &w : table.wordsOf(choice.character)) {
            if (!holdsWord(clause, index, w))
                continue;
            const bool among =
                std::any_of(candidates.cbegin(), candidates.cend(),
                            [&](const ModernReading *r) { return r->syllable == w.syllable; });
            // Searches the colloquial readings too. A syllable that is listed but not among the
            // candidates is passed over, so a word cannot bring back a reading already ruled out.
            const bool listed = std::any_of(all.cbegin(), all.cend(), [&](const ModernReading &r) {
                return r.syllable == w.syllable;
            });
            const bool allowed =
                !Tones::certain(wanted) || w.tone == wanted || !Tones::certain(w.tone);
            // The first word that passes wins, so the table's order of words matters.
            if (among || (!listed && allowed)) {
                choice.syllable = w.syllable;
                choice.reason = PinyinChoice::Reason::Word;
                for (const char32_t c : w.characters)
                    choice.word += QString::fromUcs4(&c, 1);
                choice.why = w.why;
                if (!choice.readings.contains(w.syllable))
                    choice.readings << w.syllable;
                return choice;
            }
        }
    // 4. The commonest of what is left.
    choice.syllable = commonestOf(candidates)->syllable;
    // Form is also the reason when several readings of the class were left and their counts picked
    // one.
    choice.reason = formDecides ? PinyinChoice::Reason::Form : PinyinChoice::Reason::Frequency;
    return choice;
}
