/*
 * Decides how a typed text is to be read, as regulated verse, as a 词 or as neither, and gathers
 * the verdict and the places that depart from it. The static of builds the whole result in order:
 * kind, then tables, then one of two checks, which fill the verdict, marks and departures. The 诗
 * path takes its departures from PoemProsody's form check, the 词 path from TuneCheck, with
 * nearestForm added when no form fits. Offsets count UTF-16 units of the text as DeskText read it.
 */
#include "desk/DeskCheck.h"

#include "desk/DeskRhymes.h"
#include "prosody/PoemProsody.h"
#include "prosody/RhymeBook.h"
#include "prosody/ToneTable.h"
#include "prosody/VerseChecker.h"
#include "tunes/CilinRhymes.h"
#include "tunes/TuneRuns.h"
#include "tunes/TuneTable.h"

#include <algorithm>

namespace {

QString named(const QStringList &tunes)
{
    QStringList n;
    for (const QString &t : tunes)
        n << DeskCheck::tr("《%1》").arg(t);
    return n.join(DeskCheck::tr("、"));
}

// The tunes with a form of these runs, the one of the most 词 first.
QStringList tunesOf(const QList<int> &runs, const TuneTable &table)
{
    QList<int> found;
    for (const TuneTable::Place &p : table.withRuns(runs))
        if (!found.contains(p.tune))
            found << p.tune;
    // Stable, so that tunes with equal counts keep the order in which withRuns gave their forms.
    std::stable_sort(found.begin(), found.end(), [&table](int a, int b) {
        return table.tunes().at(a).count > table.tunes().at(b).count;
    });
    QStringList names;
    for (int t : found)
        names << table.tunes().at(t).name;
    return names;
}

} // namespace

QString DeskCheck::bookName(RhymeBook book)
{
    switch (book) {
    case RhymeBook::Pingshui:
        return tr("平水韵");
    case RhymeBook::Cilin:
        return tr("词林正韵");
    case RhymeBook::Xinyun:
        return tr("中华新韵");
    }
    return {};
}

QString DeskCheck::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Auto:
        return tr("自动");
    case Kind::Shi:
        return tr("近体诗");
    case Kind::Ci:
        return tr("词");
    }
    return {};
}

DeskCheck DeskCheck::of(const QString &typed, const Options &options)
{
    return of(typed, options, TuneTable::standard());
}

DeskCheck DeskCheck::of(const QString &typed, const Options &options, const TuneTable &tunes)
{
    DeskCheck c(typed);
    bool ci = options.kind == Kind::Ci;
    // Regulated shape is tried first and settles the matter: a text that also has a tune's runs is
    // still read as a 诗.
    if (options.kind == Kind::Auto && !c.desk.clauses().isEmpty()
        && !VerseChecker::isRegulated(c.desk.sizes()))
        ci = !tunesOf(TuneRuns::lengths(TuneRuns::of(c.desk.runText())), tunes).isEmpty();
    // Done before the empty text returns, because tones() and groups() dereference the pointers
    // set here.
    c.chooseTables(ci, options);
    if (c.desk.clauses().isEmpty())
        return c;
    if (ci)
        c.checkCi(options.kind == Kind::Ci ? options.tune.trimmed() : QString(), tunes);
    else
        c.checkShi(options.kind == Kind::Shi);
    // The verdict goes in last, so a percent sign with a digit inside it is not taken for a place
    // to fill. The length counts code points: a character of two units counts once.
    if (c.desk.stopped())
        c.line = tr("文字太长，只检测了前%1字：%2").arg(c.desk.text().toUcs4().size()).arg(c.line);
    return c;
}

void DeskCheck::chooseTables(bool ci, const Options &options)
{
    // The book in the options counts only when bookChosen is set; otherwise the kind decides.
    const RhymeBook b = options.bookChosen ? options.book : defaultBook(ci);
    usedBook = b;
    toneTable = &ToneTable::standard();
    groupBook = &::RhymeBook::standard();
    if (b == RhymeBook::Xinyun) {
        // The modern readings, by the same checks (prosody's tables of 中华新韵).
        toneTable = &ToneTable::xinyun();
        groupBook = &::RhymeBook::xinyun();
    } else if (b == RhymeBook::Cilin && !ci) {
        // Only a 诗 needs the 部 recast as groups. A 词 under this book is judged in checkCi by
        // CilinRhymes itself.
        groupBook = &DeskRhymes::cilinGroups();
    }
}

void DeskCheck::checkShi(bool asked)
{
    const PoemProsody p =
        PoemProsody::of(desk.text(), {}, PoemProsody::Genre::Shi, *toneTable, *groupBook);
    all = p.marks();
    form = p.check();
    if (form.applies) {
        readAs = Reading::Regulated;
        line = form.text();
        lineTip = form.tip();
        // A Departure counts from 1, the lists here from 0: clause 3, position 5 becomes clause 2,
        // index 4.
        for (const Departure &d : form.departures) {
            const Clause &clause = desk.clauses().at(d.clause - 1);
            found.append(
                {d.text(), clause.offsets.at(d.position - 1), d.clause - 1, d.position - 1});
        }
        return;
    }
    QStringList sizes;
    for (int n : desk.sizes())
        sizes << QString::number(n);
    // When 近体诗 was asked for, the line says what does not fit: three clauses of 5, 5 and 6
    // characters give 今3句，5、5、6字.
    if (asked) {
        readAs = Reading::NotRegulated;
        line = tr("句式不合近体诗：近体诗四句或八句，句皆五字或七字（今%1句，%2字）")
                   .arg(desk.clauses().size())
                   .arg(sizes.join(tr("、")));
    } else {
        readAs = Reading::Ancient;
        line = tr("古体（不拘平仄）：句式不合近体诗，也不合词谱中任何一调");
    }
}

void DeskCheck::nearestForm(const Tune &tune)
{
    // Where the runs first leave the form that keeps them longest, for the writer to mend.
    const QList<Clause> runs = TuneRuns::of(desk.runText());
    const QList<int> lengths = TuneRuns::lengths(runs);
    // Starting kept at -1 lets a form that differs at its very first run still be the nearest;
    // only a tune without forms leaves nearest at -1.
    int nearest = -1;
    int kept = -1;
    for (int f = 0; f < tune.forms.size(); ++f) {
        const QList<int> &want = tune.forms.at(f).runs;
        int n = 0;
        while (n < want.size() && n < lengths.size() && want.at(n) == lengths.at(n))
            ++n;
        // Strictly more, so the earlier form wins a tie. Runs 4, 5, 4 keep two runs of a form 4,
        // 5, 6 but one of a form 4, 4, 4, and the first is taken.
        if (n > kept) {
            nearest = f;
            kept = n;
        }
    }
    if (nearest < 0)
        return;
    const QList<int> &want = tune.forms.at(nearest).runs;
    Finding f;
    if (kept < lengths.size() && kept < want.size()) {
        f.text = tr("第%1句%2字，%3此句%4字")
                     .arg(kept + 1)
                     .arg(lengths.at(kept))
                     .arg(Tune::formName(nearest))
                     .arg(want.at(kept));
        // kept is also the index of the first run that differs: with 4, 5, 4 against 4, 5, 6 it is
        // 2, told as 第3句.
        f.offset = runs.at(kept).offsets.first();
    } else if (kept < want.size()) {
        f.text =
            tr("今%1句，%2%3句").arg(lengths.size()).arg(Tune::formName(nearest)).arg(want.size());
        // The text ends too soon, so there is no wrong run to point at; its last character stands
        // in.
        f.offset = runs.isEmpty() ? -1 : runs.last().offsets.last();
    } else if (kept < lengths.size()) {
        f.text = tr("今%1句，%2只%3句")
                     .arg(lengths.size())
                     .arg(Tune::formName(nearest))
                     .arg(want.size());
        f.offset = runs.at(kept).offsets.first();
    } else {
        return;
    }
    // For a text that ends too soon this is one past its last run, so it must not be used as an
    // index unchecked.
    f.clause = kept;
    f.index = 0;
    found << f;
    line += tr("：%1").arg(f.text);
}

void DeskCheck::checkCi(const QString &tuneName, const TuneTable &tunes)
{
    readAs = Reading::Ci;
    all =
        PoemProsody::of(desk.text(), {}, PoemProsody::Genre::CiQu, *toneTable, *groupBook).marks();
    QString tune = tuneName;
    if (tune.isEmpty()) {
        others = tunesOf(TuneRuns::lengths(TuneRuns::of(desk.runText())), tunes);
        if (others.isEmpty()) {
            line = tr("句式不合词谱中任何一调：请选定词调");
            return;
        }
        // The first has the most 词; taking it out leaves in others just the tunes to be named as
        // well.
        tune = others.takeFirst();
    } else if (!tunes.find(tune)) {
        line = tr("词谱中没有《%1》：词谱只收诗库中有五首以上的词调").arg(tune);
        return;
    }
    // 词林正韵 is TuneCheck's own; another book's groups stand for its 部.
    const CilinRhymes own = usedBook == RhymeBook::Cilin ? CilinRhymes(QString(), QString())
                                                         : DeskRhymes::partsFrom(*groupBook, all);
    // runText and the text the marks were read from differ only in punctuation replaced one unit
    // for one, so their offsets agree.
    tuned = TuneCheck::of(tune, desk.runText(), all, tunes,
                          usedBook == RhymeBook::Cilin ? CilinRhymes::standard() : own);
    line = tuned.text();
    lineTip = tuned.tip();
    // The tune is in the table by now: it was looked up above or came from the table's own names.
    if (tuned.verdict == TuneCheck::Verdict::NoForm)
        nearestForm(*tunes.find(tune));
    if (!others.isEmpty())
        line += tr("；句式亦同%1").arg(named(others));
    for (int i = 0; i < tuned.findings.size(); ++i) {
        // TuneCheck gives texts and offsets in two lists; the slot at the same offset supplies run
        // and index, which otherwise stay -1.
        Finding f{tuned.findings.at(i), tuned.findingOffsets.value(i, -1), -1, -1};
        for (const TuneCheck::Slot &s : tuned.characters)
            if (s.offset == f.offset) {
                f.clause = s.run;
                f.index = s.index;
                break;
            }
        found << f;
    }
}
