/*
 * Sorts the collection's 词 under the tunes of the table. The first call of of() loads them in one
 * pass: each row becomes a ShownPoem, TuneCheck names its tune, the table turns the name into an
 * index, and TuneRuns gives the run lengths that pick the form. Later calls read the filled hash.
 */
#include "tunes/TuneExamples.h"

#include "db/Sql.h"
#include "poem/ShownPoem.h"
#include "text/PoemText.h"
#include "text/Prominence.h"
#include "tunes/TuneCheck.h"
#include "tunes/TuneRuns.h"
#include "tunes/TuneTable.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

TuneExamples::TuneExamples(const TuneTable &tunes) : table(tunes) { }

void TuneExamples::order(QList<Example> &examples)
{
    std::stable_sort(examples.begin(), examples.end(), [](const Example &a, const Example &b) {
        return a.prominence != b.prominence ? a.prominence > b.prominence : a.id < b.id;
    });
}

QList<TuneExamples::Example> TuneExamples::of(int tune)
{
    if (!done)
        load();
    return byTune.value(tune);
}

void TuneExamples::load()
{
    // 词 are of 五代 (D) and 宋 (E) with a 词牌 line, and 纳兰's (G, named by their titles).
    QSqlQuery q = Sql::run(QStringLiteral(
        "SELECT p.id, p.dynastyno, p.poetno, p.poemno, t.poet, t.caption, p.content, p.memo "
        "FROM poem p JOIN tsc t ON t.id = p.id "
        "WHERE (p.dynastyno IN ('D', 'E') AND p.memo LIKE '%词牌：%') OR p.dynastyno = 'G'"));
    // Without an answer done stays false, so this call gives an empty list and the next one asks
    // again.
    if (!Sql::answered(q))
        return;
    done = true;
    while (q.next()) {
        ShownPoem poem;
        poem.key = PoemKey::fromRow(q, 1);
        poem.title = q.value(5).toString();
        poem.text = q.value(6).toString();
        poem.notes = q.value(7).toString();
        const int index = table.indexOf(TuneCheck::tuneOf(poem));
        // indexOf gives -1 both for an empty name and for one the table doesn't list; such a poem
        // is passed over.
        if (index < 0)
            continue;
        const Tune &tune = table.tunes().at(index);
        Example e;
        e.id = q.value(0).toInt();
        e.key = poem.key;
        e.poet = q.value(4).toString();
        e.title = poem.title;
        e.firstLine = PoemText::lines(poem.text).value(0);
        e.prominence = Prominence::ofMemo(poem.notes);
        const QList<int> runs = TuneRuns::lengths(TuneRuns::of(poem.text));
        // The first form with equal runs ends the loop; form stays -1 when none has them.
        for (int f = 0; f < tune.forms.size() && e.form < 0; ++f)
            if (tune.forms.at(f).runs == runs)
                e.form = f;
        byTune[index] << e;
    }
    for (QList<Example> &examples : byTune)
        order(examples);
}
