/*
 * Checks a 词 against the forms of its tune. The text is cut into runs, the form with the same run
 * lengths that keeps the most tones is chosen, and each character is then compared with its slot
 * and each rhyme with the others of its 韵段. Results go both into the returned check and into the
 * caller's marks, which get notes, departures, rhymes and settled tones. Text, marks and slots are
 * joined by character offset, so they must all come from the same string. The remaining methods
 * only read the finished check.
 */
#include "tunes/TuneCheck.h"

#include "poem/ShownPoem.h"
#include "text/PoemText.h"
#include "tunes/CilinRhymes.h"
#include "tunes/TuneRuns.h"
#include "tunes/TuneTable.h"

#include <QHash>

namespace {

// A 失调名 is named after this many tunes at most: more says nothing of its tune.
constexpr int fewTunes = 3;

// Any tone but Level reads as 仄, so the result means something only for a slot whose wanted tone
// is known.
QString toneName(Tone t)
{
    return t == Tone::Level ? QStringLiteral("平") : QStringLiteral("仄");
}

// Rounds to the nearest whole number: 0.876 becomes 87.6 + 0.5 = 88.1, cut to 88.
int percent(double share)
{
    return int(share * 100 + 0.5);
}

// How many slots of the form that ask for a tone the 词 keeps: which of two forms of the
// same runs it is.
int kept(const TuneForm &form, const QList<Clause> &runs, const QList<CharMark> &marks,
         const QHash<int, int> &at)
{
    // The form must have the same run lengths as the text, because its slots are indexed by the
    // text's positions; the caller compares the lengths first. A character without a mark counts
    // as not kept.
    int n = 0;
    for (int r = 0; r < runs.size(); ++r)
        for (int i = 0; i < runs.at(r).size(); ++i) {
            const Tone wanted = form.slotCounts.at(r).at(i).wanted();
            const int m = at.value(runs.at(r).offsets.at(i), -1);
            if (wanted != Tone::Unknown && m >= 0 && marks.at(m).tone == wanted)
                ++n;
        }
    return n;
}

} // namespace

// A 词牌 line in the notes goes before the title. An empty result means no tune, and the poem is
// then not checked.
QString TuneCheck::tuneOf(const ShownPoem &poem)
{
    const QString d = poem.key.dynastyNo;
    // 元曲: 曲牌 are no tunes of this table.
    if (d == QLatin1String("F"))
        return {};
    static const QString label = QStringLiteral("词牌：");
    for (QStringView line : QStringView(poem.notes).split(QLatin1Char('\n')))
        if (line.startsWith(label))
            return line.mid(label.size()).trimmed().toString();
    if (d == QLatin1String("G")) {
        // The name is what stands before the dot: 水调歌头·明月几时有 gives 水调歌头. A title that begins with
        // the dot has no name to give.
        const qsizetype dot = poem.title.indexOf(u'·');
        if (dot > 0)
            return poem.title.left(dot).trimmed();
    }
    return {};
}

// One tone for each Han character of the text, in order, with Both wherever the form is not firm;
// empty when no form was chosen. The text must be the one that was checked.
QList<Tone> TuneCheck::firmTones(const QString &text) const
{
    if (characters.isEmpty())
        return {};
    // Keyed by offset, so the result does not depend on hanClauses dividing the text as TuneRuns
    // does.
    QHash<int, Tone> firmAt;
    for (const Slot &s : characters)
        if (s.firm)
            firmAt.insert(s.offset, s.wanted);
    QList<Tone> tones;
    for (const Clause &clause : PoemText::hanClauses(text))
        for (int offset : clause.offsets)
            tones << firmAt.value(offset, Tone::Both);
    return tones;
}

TuneCheck TuneCheck::of(const ShownPoem &poem, QList<CharMark> &marks)
{
    const QString tune = tuneOf(poem);
    if (tune.isEmpty())
        return {};
    return of(tune, poem.text, marks, TuneTable::standard(), CilinRhymes::standard());
}

TuneCheck TuneCheck::of(const QString &tuneName, const QString &text, QList<CharMark> &marks,
                        const TuneTable &table, const CilinRhymes &rhymes)
{
    TuneCheck check;
    const QList<Clause> runs = TuneRuns::of(text);
    if (runs.isEmpty())
        return check;
    const QList<int> lengths = TuneRuns::lengths(runs);
    if (tuneName == QStringLiteral("失调名")) {
        // Without a name, only the shape can speak: the tunes that have a form of these run
        // lengths are gathered, each once even if several of its forms match. With four or more
        // the list is emptied again and no verdict is set.
        for (const TuneTable::Place &p : table.withRuns(lengths)) {
            const QString name = table.tunes().at(p.tune).name;
            if (!check.sameShape.contains(name))
                check.sameShape << name;
        }
        if (!check.sameShape.isEmpty() && check.sameShape.size() <= fewTunes)
            check.verdict = Verdict::SameShape;
        else
            check.sameShape.clear();
        return check;
    }
    const Tune *tune = table.find(tuneName);
    if (!tune)
        return check;
    // The table's own name, which text() and tip() show, not the name passed in.
    check.tune = tune->name;
    // From a character's offset in the text to the index of its mark.
    QHash<int, int> at;
    at.reserve(marks.size());
    for (int i = 0; i < marks.size(); ++i)
        at.insert(marks.at(i).offset, i);
    // Starting at -1 lets a form that keeps no tone at all still be chosen. Only a higher count
    // replaces the best, so on a tie the earlier form wins: with 30, 30 and 32 kept it is the
    // third, with 30 and 30 the first.
    int best = -1;
    int bestKept = -1;
    for (int f = 0; f < tune->forms.size(); ++f) {
        if (tune->forms.at(f).runs != lengths)
            continue;
        const int k = kept(tune->forms.at(f), runs, marks, at);
        if (k > bestKept) {
            best = f;
            bestKept = k;
        }
    }
    // The tune is already set here, but pattern and characters stay empty, which tip() and
    // firmTones() test for.
    if (best < 0) {
        check.verdict = Verdict::NoForm;
        return check;
    }
    const TuneForm &form = tune->forms.at(best);
    check.form = best;
    check.formCount = form.count;
    check.tuneCount = tune->count;
    check.pattern = form.pattern();
    check.rhymeClass = form.rhymeClass;

    // The 部 of each rhyme, and the runs of each 韵段.
    QHash<int, QStringList> partsAt;
    // Runs are added in ascending order, and lost() below relies on that to know the first rhyme
    // of a pair.
    QHash<int, QList<int>> chainRuns;
    for (int r = 0; r < runs.size(); ++r) {
        const int m = at.value(runs.at(r).offsets.last(), -1);
        if (!form.rhymes(r) || m < 0)
            continue;
        partsAt.insert(r, rhymes.partsOf(marks.at(m).character, marks.at(m).readings));
        chainRuns[form.chains.at(r)] << r;
    }
    // A rhyme is lost when it shares no 部 with any other rhyme of its 韵段 (of two, the
    // first sets the rhyme); one of unknown 部 is not judged.
    const auto lost = [&](int r) {
        const QStringList own = partsAt.value(r);
        const QList<int> others = chainRuns.value(form.chains.value(r));
        // A lone rhyme has nothing to be compared with. In a pair of 第一部 and 第七部 the first passes
        // here and only the second is reported, so one clash is not counted twice.
        if (own.isEmpty() || others.size() < 2 || (others.size() == 2 && others.first() == r))
            return false;
        // Stays false when the 部 of all the other rhymes are unknown, and the rhyme is then not
        // called lost. With 第一部, 第一部 and 第七部, the first two find each other and the third is lost.
        bool judged = false;
        for (int o : others) {
            if (o == r || partsAt.value(o).isEmpty())
                continue;
            judged = true;
            for (const QString &p : own)
                if (partsAt.value(o).contains(p))
                    return false;
        }
        return judged;
    };

    for (int r = 0; r < runs.size(); ++r) {
        const Clause &run = runs.at(r);
        for (int i = 0; i < run.size(); ++i) {
            const TuneSlot &s = form.slotCounts.at(r).at(i);
            Slot slot;
            slot.offset = run.offsets.at(i);
            slot.character = run.characters.at(i);
            slot.run = r;
            slot.index = i;
            slot.wanted = s.wanted();
            slot.share = s.share();
            slot.firm = s.isFirm();
            const int m = at.value(slot.offset, -1);
            // Points into the caller's list, so nothing may be added to or removed from marks
            // while it is in use.
            CharMark *mark = m >= 0 ? &marks[m] : nullptr;
            const QString share = tr("本调%1首中%2%用%3")
                                      .arg(form.count)
                                      .arg(percent(slot.share))
                                      .arg(toneName(slot.wanted));
            if (mark && slot.wanted != Tone::Unknown) {
                mark->note = share;
                if (slot.firm && Tones::certain(mark->tone) && mark->tone != slot.wanted) {
                    mark->departure = true;
                    // Counted from one for the reader: r = 1 and i = 4 give 第2句第5字. Each finding
                    // is followed by its offset, so the two lists match index by index.
                    check.findings << tr("第%1句第%2字应%3（%4）")
                                          .arg(r + 1)
                                          .arg(i + 1)
                                          .arg(toneName(slot.wanted), share);
                    check.findingOffsets << slot.offset;
                } else if (slot.firm && mark->tone == Tone::Both) {
                    // A two-reading character takes the firm slot's tone, as in a 诗.
                    mark->tone = slot.wanted;
                    // Records that the tone was taken from the form.
                    mark->source = CharMark::Source::Slot;
                }
            }
            if (i == run.size() - 1 && form.rhymes(r)) {
                slot.rhyme = true;
                if (mark) {
                    // Left empty when no reading has a known 部; the character is still marked as a
                    // rhyme.
                    slot.parts = partsAt.value(r);
                    mark->rhyme = true;
                    mark->groups = slot.parts;
                    if (lost(r)) {
                        check.findings << tr("第%1句失韵").arg(r + 1);
                        check.findingOffsets << slot.offset;
                    }
                }
            }
            check.characters << slot;
        }
    }
    // One finding, whether of tone or of rhyme, is enough for Departs.
    check.verdict = check.findings.isEmpty() ? Verdict::Fits : Verdict::Departs;
    return check;
}

QString TuneCheck::formName() const
{
    return form < 0 ? QString() : Tune::formName(form);
}

QString TuneCheck::text() const
{
    switch (verdict) {
    case Verdict::None:
        break;
    case Verdict::Fits:
        return tr("合谱（%1 %2）").arg(tune, formName());
    case Verdict::Departs:
        // The three arguments are put in by one call, so a percent sign inside the findings, as in
        // 88%用平, is never read as a place marker.
        return tr("与《%1》%2不合：%3").arg(tune, formName(), findings.join(QStringLiteral("；")));
    case Verdict::NoForm:
        return tr("此词与本调各体句式皆不合");
    case Verdict::SameShape: {
        QStringList named;
        for (const QString &t : sameShape)
            named << QStringLiteral("《%1》").arg(t);
        return tr("句式同%1").arg(named.join(QStringLiteral("、")));
    }
    }
    return {};
}

QString TuneCheck::tip() const
{
    // The pattern is filled in only once a form is chosen, so the other verdicts have no tip.
    if (pattern.isEmpty())
        return {};
    return tr("%1 %2（%3；本调%4首，此体%5首）：%6")
        .arg(tune, formName(), rhymeClass)
        .arg(tuneCount)
        .arg(formCount)
        .arg(pattern);
}
