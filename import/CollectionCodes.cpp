/*
 * Gives codes to the poems of added collections, after those of the package, so that a poem keeps
 * its code from one import to the next. assign() reads the codes in use from the package's rows
 * and the kept records, then finds or gives each poem's dynasty, poet and poem code in that order,
 * as each depends on the one before. The rows are sorted by code, given ids and memos and appended
 * to the data. The updated records in `given` are what a later import needs to find the same codes
 * again.
 */
#include "import/CollectionCodes.h"

#include "import/CatalogueCode.h"

#include "db/CollectionFacts.h"
#include "import/MemoBuilder.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

QString pairKey(const QString &a, const QString &b)
{
    // The separator keeps the pairs "ab", "c" and "a", "bc" apart.
    return a + QLatin1Char('\x1f') + b;
}

} // namespace

QString CollectionCodes::recordOf(const QString &collection, const QString &dynasty,
                                  const QString &file, const SourcePoem &poem, int occurrence)
{
    // The hash is what ties a poem to its earlier code. A change to these parts, their order or
    // the separator makes the kept records miss, and the poems are then numbered anew.
    const QStringList parts{collection,
                            dynasty,
                            file,
                            poem.title,
                            poem.author,
                            poem.firstLine,
                            QString::number(occurrence)};
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QLatin1Char('\x1f')).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

bool CollectionCodes::assign(const QList<CollectionFolder> &collections, const QList<Kept> &kept,
                             ImportData &data)
{
    message.clear();
    given = kept;
    // The flag is set again below for each poem found. A record that is not found stays in the
    // list, so its code remains taken.
    for (Kept &k : given)
        k.present = false;
    poemCount = 0;

    // What the package holds: its dynasties, each one's last poet, the poets' codes.
    QHash<QString, QString> packageDynasty; // name -> code
    QSet<QString> packageCodes, packagePoets;
    QHash<QString, int> lastPoet; // dynasty code -> the highest poet number given
    int lastId = 0;
    for (const ImportData::Poem &p : std::as_const(data.poems)) {
        if (!packageDynasty.contains(p.dynasty))
            packageDynasty.insert(p.dynasty, p.dynastyno);
        packageCodes.insert(p.dynastyno);
        packagePoets.insert(pairKey(p.dynastyno, p.poetno));
        lastPoet[p.dynastyno] =
            std::max(lastPoet.value(p.dynastyno), CatalogueCode::numberOf(p.poetno));
        lastId = std::max(lastId, p.id);
    }
    // The kept record: codes once given stay given.
    QSet<QString> usedDynasties = packageCodes;
    // Poems start at 0, so -1 stands for a poet with none yet. For poets the default 0 does the
    // same, as their codes start at 1.
    QHash<QString, int> lastPoem; // dynasty and poet code -> the highest poem number given
    QHash<QString, int> byRecord;
    for (int i = 0; i < given.size(); ++i) {
        const Kept &k = given.at(i);
        usedDynasties.insert(k.dynastyno);
        lastPoet[k.dynastyno] =
            std::max(lastPoet.value(k.dynastyno), CatalogueCode::numberOf(k.poetno));
        const QString poet = pairKey(k.dynastyno, k.poetno);
        lastPoem[poet] = std::max(lastPoem.value(poet, -1), CatalogueCode::numberOf(k.poemno));
        // A record whose poet moved has its old code too: the code in use is the present one.
        if (!byRecord.contains(k.record) || kept.at(i).present)
            byRecord.insert(k.record, i);
    }

    // collection, dynasty, author and dynasty code -> the poet's code of an earlier import,
    // unless the package has taken it since
    QHash<QString, QString> keptPoet;
    for (const Kept &k : std::as_const(given)) {
        // The dynasty code is part of the key because a dynasty may have changed its code since. A
        // poet code counts only under the dynasty code it was given with.
        const QString key =
            pairKey(QStringList{k.collection, k.dynasty, k.author}.join(QChar(0x1f)), k.dynastyno);
        if (!keptPoet.contains(key) && !packagePoets.contains(pairKey(k.dynastyno, k.poetno)))
            keptPoet.insert(key, k.poetno);
    }

    QSet<QString> names;
    QHash<QString, QString> newDynasty; // name -> code given in this import
    QHash<QString, QString> poetCode; // collection, dynasty, author -> poet code
    QSet<QString> poets;
    struct Row
    {
        ImportData::Poem row;
        const CollectionFolder *collection;
        const SourcePoem *poem;
    };
    QList<Row> rows;
    for (const CollectionFolder &c : collections) {
        if (names.contains(c.name)) {
            message = tr("two collections are named %1: names tell their poems apart").arg(c.name);
            return false;
        }
        names.insert(c.name);
        // The dynasty: the package's of that name, else the one given before, else a new one.
        QString dynastyno = packageDynasty.value(c.dynasty, newDynasty.value(c.dynasty));
        if (dynastyno.isEmpty()) {
            for (const Kept &k : std::as_const(given))
                if (k.dynasty == c.dynasty && !packageCodes.contains(k.dynastyno)) {
                    dynastyno = k.dynastyno;
                    break;
                }
        }
        if (dynastyno.isEmpty()) {
            // After every code given but the template's, which sorts after the real ones.
            QChar last = QLatin1Char('A');
            // With A, D and F in use the new code is G, or H when G is the template's. The search
            // starts from A, so the first code it can give is B.
            for (const QString &d : std::as_const(usedDynasties))
                if (d.size() == 1 && d.at(0) > last && d != CollectionFacts::templateDynastyNo())
                    last = d.at(0);
            QChar next(last.unicode() + 1);
            if (QString(next) == CollectionFacts::templateDynastyNo())
                next = QChar(next.unicode() + 1);
            if (next > QLatin1Char('Z')) {
                message =
                    tr("collection %1: no dynasty code is left for %2").arg(c.name, c.dynasty);
                return false;
            }
            dynastyno = QString(next);
            usedDynasties.insert(dynastyno);
        }
        // A later collection of the same dynasty finds this code and does not use up another
        // letter.
        if (!packageDynasty.contains(c.dynasty))
            newDynasty.insert(c.dynasty, dynastyno);

        QHash<QString, int> occurrences;
        for (const CollectionFolder::Poem &cp : c.poems) {
            const SourcePoem &p = cp.poem;
            // The collection's name is part of the key, so one author in two collections is two
            // poets with two codes.
            const QString poetKey = QStringList{c.name, c.dynasty, p.author}.join(QChar(0x1f));
            QString poetno = poetCode.value(poetKey);
            if (poetno.isEmpty()) {
                poetno = keptPoet.value(pairKey(poetKey, dynastyno));
                if (poetno.isEmpty()) {
                    // After the package's poets and every poet given before, in any collection.
                    const int n = lastPoet.value(dynastyno) + 1;
                    poetno = CatalogueCode::of(n);
                    if (poetno.isEmpty()) {
                        message = tr("collection %1: dynasty %2 (%3) has no poet code left for %4")
                                      .arg(c.name, dynastyno, c.dynasty, p.author);
                        return false;
                    }
                    // Only a new code moves the mark: the codes of kept poets were counted when
                    // the records were read.
                    lastPoet[dynastyno] = n;
                }
                poetCode.insert(poetKey, poetno);
            }
            const QString poet = pairKey(dynastyno, poetno);
            poets.insert(poet);
            const QString identity =
                QStringList{cp.file, p.title, p.author, p.firstLine}.join(QChar(0x1f));
            // Two poems alike in file, title, author and first line get the occurrences 0 and 1,
            // and so different records. Their order in the file tells them apart.
            const QString record = recordOf(c.name, c.dynasty, cp.file, p, occurrences[identity]++);
            QString poemno;
            const int at = byRecord.value(record, -1);
            // The old poem code holds only under the same dynasty and poet. If the package has
            // taken the poet's code, the poet has a new one and the poem is numbered under that.
            if (at >= 0 && given.at(at).dynastyno == dynastyno && given.at(at).poetno == poetno) {
                poemno = given.at(at).poemno;
                given[at].present = true;
            } else {
                // If the highest code ever given to this poet is "0007", the next is "0008", even
                // when some of the lower ones belong to poems now gone.
                const int n = lastPoem.value(poet, -1) + 1;
                poemno = CatalogueCode::of(n);
                if (poemno.isEmpty()) {
                    message =
                        tr("collection %1: poet %2 has no poem code left").arg(c.name, p.author);
                    return false;
                }
                lastPoem[poet] = n;
                Kept k{record, c.name, c.dynasty, p.author, dynastyno, poetno, poemno, true};
                // A record whose poet moved keeps its old code in the record, never given again.
                byRecord.insert(record, int(given.size()));
                given << k;
            }
            ImportData::Poem row;
            row.dynastyno = dynastyno;
            row.dynasty = c.dynasty;
            row.poetno = poetno;
            row.poet = p.author;
            row.poemno = poemno;
            row.caption = p.title;
            row.content = p.content;
            row.corpus = c.name;
            // The row keeps pointers into `collections` for the memo step below, which the sort
            // does not disturb.
            rows << Row{row, &c, &p};
        }
    }

    // Codes sort as their numbers do: code order is the order of the strings.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.row.dynastyno != b.row.dynastyno)
            return a.row.dynastyno < b.row.dynastyno;
        if (a.row.poetno != b.row.poetno)
            return a.row.poetno < b.row.poetno;
        return a.row.poemno < b.row.poemno;
    });
    // Nothing can fail from here on, so `data` is changed only by an import that succeeds. The ids
    // go on from the package's highest.
    for (Row &r : rows) {
        r.row.id = ++lastId;
        const QString from = r.collection->source.isEmpty()
            ? r.collection->name
            : QStringLiteral("%1（%2）").arg(r.collection->name, r.collection->source);
        const QString rest = MemoBuilder::build(*r.poem, QString(), {});
        // The source line is always there, so each of these memos is counted without a test. What
        // MemoBuilder adds follows on a new line, if there is any.
        r.row.memo = QStringLiteral("来源：") + from
            + (rest.isEmpty() ? QString() : QLatin1Char('\n') + rest);
        ++data.memoCount;
        data.poems.append(std::move(r.row));
    }
    // The set holds dynasty and poet code pairs, so a poet with many poems counts once.
    data.poetCount += int(poets.size());
    poemCount = int(rows.size());
    // The sort moves the records, so the indexes in byRecord no longer hold after it: it must come
    // after the last lookup.
    std::sort(given.begin(), given.end(), [](const Kept &a, const Kept &b) {
        if (a.dynastyno != b.dynastyno)
            return a.dynastyno < b.dynastyno;
        if (a.poetno != b.poetno)
            return a.poetno < b.poetno;
        return a.poemno < b.poemno;
    });
    return true;
}
