/*
 * Finds the places where a word starts in a text and can keep only those at a given position in a
 * clause. at() filters the list that starts() makes, while count() takes the same steps without
 * storing them, so it equals the size of that list.
 */
#include "concordance/Occurrences.h"

#include "text/PoemText.h"

QList<int> Occurrences::starts(const QString &text, const QString &word)
{
    QList<int> result;
    // indexOf() finds an empty string at every place, so without this an empty word would occur
    // everywhere.
    if (word.isEmpty())
        return result;
    // One unit on, not the word's length: an occurrence may begin inside the one before.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        result << int(at);
    return result;
}

int Occurrences::count(const QString &text, const QString &word)
{
    if (word.isEmpty())
        return 0;
    int n = 0;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        ++n;
    return n;
}

QList<Occurrences::Found> Occurrences::at(const QString &text, const QString &word,
                                          const ClausePosition &where)
{
    const QList<int> all = starts(text, word);
    QList<Found> result;
    if (where.isAnywhere()) {
        for (int i = 0; i < all.size(); ++i)
            result.append({all.at(i), i});
        return result;
    }
    // Splitting the text into clauses is left until there is something to test.
    if (all.isEmpty())
        return result;
    const QList<::Clause> clauses = PoemText::hanClauses(text);
    // i is the rank among all starts, not among those kept: of starts 0, 5 and 9 with only 5
    // holding, the result is {5, 1}.
    for (int i = 0; i < all.size(); ++i)
        if (where.holds(clauses, all.at(i), int(word.size())))
            result.append({all.at(i), i});
    return result;
}
