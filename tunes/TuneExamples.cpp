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

void TuneExamples::order(QList<Example> &examples)
{
    std::stable_sort(examples.begin(), examples.end(), [](const Example &a, const Example &b) {
        return a.prominence != b.prominence ? a.prominence > b.prominence : a.id < b.id;
    });
}

QList<TuneExamples::Example> TuneExamples::of(const Tune &tune, const TuneTable &table)
{
    const int index = table.indexOf(tune.name);
    // Every name of the tune narrows the scan; the 词牌 line read back decides.
    QStringList names{tune.name};
    names << tune.otherNames;
    QStringList memo;
    QStringList caption;
    QVariantList values;
    for (const QString &n : std::as_const(names)) {
        memo << QStringLiteral("p.memo LIKE ?");
        values << QStringLiteral("%词牌：%") + n + QLatin1Char('%');
    }
    for (const QString &n : std::as_const(names)) {
        caption << QStringLiteral("t.caption LIKE ?");
        values << n + QStringLiteral("·%");
    }
    // 词 are of 五代 (D), 宋 (E) and 纳兰's (G, named by title).
    QSqlQuery q =
        Sql::run(QStringLiteral("SELECT p.id, p.dynastyno, p.poetno, p.poemno, t.poet, t.caption, "
                                "p.content, p.memo FROM poem p JOIN tsc t ON t.id = p.id "
                                "WHERE (p.dynastyno IN ('D', 'E') AND (%1)) "
                                "OR (p.dynastyno = 'G' AND (%2))")
                     .arg(memo.join(QStringLiteral(" OR ")), caption.join(QStringLiteral(" OR "))),
                 values);
    QList<Example> found;
    while (q.next()) {
        ShownPoem poem;
        poem.key = PoemKey::fromRow(q, 1);
        poem.title = q.value(5).toString();
        poem.text = q.value(6).toString();
        poem.notes = q.value(7).toString();
        if (table.indexOf(TuneCheck::tuneOf(poem)) != index)
            continue;
        Example e;
        e.id = q.value(0).toInt();
        e.key = poem.key;
        e.poet = q.value(4).toString();
        e.title = poem.title;
        e.firstLine = PoemText::lines(poem.text).value(0);
        e.prominence = Prominence::ofMemo(poem.notes);
        const QList<int> runs = TuneRuns::lengths(TuneRuns::of(poem.text));
        for (int f = 0; f < tune.forms.size() && e.form < 0; ++f)
            if (tune.forms.at(f).runs == runs)
                e.form = f;
        found << e;
    }
    order(found);
    return found;
}
