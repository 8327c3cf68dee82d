/*
 * Tallies what the prosody check finds in each poem and writes the tallies as tab-separated rows.
 * addShi runs a poem through the check twice, once per rhyme book; both passes feed the rhyme
 * counts, but only the 平水韵 pass feeds the slot counts. addRhyme also takes a rhyme whose group the
 * caller has already settled. The counts only grow, and formRows and rhymeRows sort copies of the
 * keys, so rows can be written after any number of poems.
 */
#include "prosody/ShareCounter.h"

#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "prosody/ToneTable.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString pingshui = QStringLiteral("平水韵");
const QString xinyunBook = QStringLiteral("中华新韵");
const QString cilin = QStringLiteral("词林正韵");

// 第一部 … 第十九部.
QStringList cilinParts()
{
    const QString digits = QStringLiteral("一二三四五六七八九");
    QStringList parts;
    // 10 is 十 alone and the later numbers add a digit: n = 9 takes index 8, 九, and n = 19 takes
    // index 19 - 11 = 8, giving 第十九部.
    for (int n = 1; n <= 19; ++n)
        parts << QStringLiteral("第%1部").arg(
            n < 10 ? QString(digits.at(n - 1))
                   : QStringLiteral("十") + (n > 10 ? QString(digits.at(n - 11)) : QString()));
    return parts;
}

} // namespace

void ShareCounter::addShi(const QString &text)
{
    ++poems;
    addRhymes(pingshui, text, false);
    addRhymes(xinyunBook, text, true);
}

void ShareCounter::addRhyme(const QString &book, const QString &group, char32_t character)
{
    ++rhymes[book][group][character];
}

void ShareCounter::addRhymes(const QString &book, const QString &text, bool xinyun)
{
    const PoemProsody p = PoemProsody::of(text, {}, PoemProsody::Genre::Shi,
                                          xinyun ? ToneTable::xinyun() : ToneTable::standard(),
                                          xinyun ? RhymeBook::xinyun() : RhymeBook::standard());
    const FormCheck &check = p.check();
    const bool regulated = check.applies && check.verdict != FormCheck::Verdict::Ancient;
    for (const CharMark &m : p.marks()) {
        if (!m.rhyme)
            continue;
        // In a regulated poem the poem's group decides among a character's groups, and a rhyme
        // outside it is not counted; if the check names no group, none of the poem's rhymes count.
        // Elsewhere there is no group to decide by, so a character with two groups is left out.
        if (regulated && !check.group.isEmpty() && m.groups.contains(check.group))
            addRhyme(book, check.group, m.character);
        else if (!regulated && m.groups.size() == 1)
            addRhyme(book, m.groups.first(), m.character);
    }
    // The 中华新韵 pass ends here; going on would count the same poem's form and slots a second time.
    if (xinyun || !check.regular())
        return;
    ++regular;
    const QString form = FormShares::shortForm(check.form);
    const bool oblique = check.verdict == FormCheck::Verdict::ObliqueRhymed;
    // The tabs make the key the first three columns of a row, which formRows writes out unchanged.
    Form &f = forms[form + QLatin1Char('\t') + check.pattern
                    + (oblique ? QStringLiteral("\t仄") : QStringLiteral("\t平"))];
    const QList<CharMark> &marks = p.marks();
    // The first poem of a key sets the number of slots; the loop's second bound keeps a longer
    // poem from running past them.
    if (f.counts.isEmpty())
        f.counts.resize(marks.size());
    ++f.poems;
    for (int k = 0; k < marks.size() && k < f.counts.size(); ++k) {
        const CharMark &m = marks.at(k);
        // The check gives a two-reading character its slot's tone: that is no evidence.
        if (m.source == CharMark::Source::Slot)
            continue;
        // A tone of Both or Unknown adds to neither, so the two counts of a slot may sum to less
        // than f.poems.
        f.counts[k].level += m.tone == Tone::Level;
        f.counts[k].oblique += m.tone == Tone::Oblique;
    }
}

QString ShareCounter::formRows() const
{
    // 五绝 七绝 五律 七律, then the patterns as the check names them.
    static const QStringList order{QStringLiteral("五绝"), QStringLiteral("七绝"),
                                   QStringLiteral("五律"), QStringLiteral("七律")};
    QStringList keys = forms.keys();
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        const auto rank = [](const QString &k) {
            // A form not in the list has rank -1 and sorts before the others.
            return order.indexOf(k.section(QLatin1Char('\t'), 0, 0));
        };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    QString out;
    for (const QString &k : std::as_const(keys)) {
        const Form &f = forms.value(k);
        const int size = k.startsWith(QStringLiteral("五")) ? 5 : 7;
        for (int s = 0; s < f.counts.size(); ++s)
            out += k + QLatin1Char('\t') + QString::number(f.poems) + QLatin1Char('\t')
                + QString::number(s / size + 1) + QLatin1Char('\t') + QString::number(s % size + 1)
                + QLatin1Char('\t') + QString::number(f.counts.at(s).level) + QLatin1Char('\t')
                + QString::number(f.counts.at(s).oblique) + QLatin1Char('\n');
    }
    return out;
}

QString ShareCounter::rhymeRows(int perGroup) const
{
    const QStringList books{pingshui, cilin, xinyunBook};
    QString out;
    for (const QString &book : books) {
        const auto &byGroup = rhymes.value(book);
        QStringList groups = byGroup.keys();
        // In the books' order; a group outside it (none is expected) last.
        const QStringList order = book == pingshui ? RhymeBook::standard().groups()
            : book == xinyunBook                   ? RhymeBook::xinyun().groups()
                                                   : cilinParts();
        const auto rank = [&order](const QString &g) {
            const qsizetype i = order.indexOf(g);
            return i < 0 ? order.size() : i;
        };
        std::sort(groups.begin(), groups.end(), [&](const QString &a, const QString &b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
        });
        for (const QString &group : std::as_const(groups)) {
            QList<QPair<char32_t, int>> list;
            const QHash<char32_t, int> &counts = byGroup.value(group);
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                list << qMakePair(it.key(), it.value());
            // Ties are settled by code point, so which characters make the `perGroup` cut does not
            // depend on the hash's order.
            std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
                return a.second != b.second ? a.second > b.second : a.first < b.first;
            });
            for (int i = 0; i < list.size() && i < perGroup; ++i)
                out += book + QLatin1Char('\t') + group + QLatin1Char('\t')
                    + QString::fromUcs4(&list.at(i).first, 1) + QLatin1Char('\t')
                    + QString::number(list.at(i).second) + QLatin1Char('\n');
        }
    }
    return out;
}
