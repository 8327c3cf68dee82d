/*
 * Damages package files, runs lumo-import on them and compares the database before and after.
 * refused() ties these together: it takes readingTables() as a text, calls runBinary(), checks
 * exit status and output, and takes the text again. That text must therefore depend on the
 * contents alone, not on row order or on the name of the search index's set.
 */
#include "tests/ImportFixture.h"

#include "import/TableLoader.h"
#include "search/SearchIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

const QString ImportFixture::firstRecordRemoved = QStringLiteral("<first record removed>");
const QString ImportFixture::byteChanged = QStringLiteral("<one byte changed>");

// A byte changed keeps the size and the shape: the last byte of the first Han character
// is another, so another character stands there.
QByteArray ImportFixture::damaged(const QByteArray &old, const QString &content)
{
    if (content == firstRecordRemoved) {
        // Parsed and written anew, so the layout of the JSON may change as well as the number of
        // records.
        QJsonArray records = QJsonDocument::fromJson(old).array();
        records.removeFirst();
        return QJsonDocument(records).toJson();
    }
    if (content == byteChanged) {
        QByteArray bytes = old;
        // The bound keeps the third byte of a character inside the array. Without a matching lead
        // byte the copy is returned unchanged.
        for (qsizetype i = 0; i + 2 < bytes.size(); ++i) {
            const uchar lead = uchar(bytes.at(i));
            // In UTF-8 these lead bytes begin the three-byte characters U+4000 to U+9FFF, where
            // the common Han characters are. Flipping the lowest bit of the last byte keeps it a
            // valid continuation byte: 一 (E4 B8 80) becomes 丁 (E4 B8 81).
            if (lead >= 0xE4 && lead <= 0xE9) {
                bytes[i + 2] = char(bytes.at(i + 2) ^ 0x01);
                break;
            }
        }
        return bytes;
    }
    return content.toUtf8();
}

QString ImportFixture::dump(const QString &table)
{
    // The name goes into the statement as it is, which lets readingTables() pass a subquery in
    // parentheses.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    // SELECT without ORDER BY promises no order, so equal tables could otherwise give different
    // texts.
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}

// Everything an import writes, for "the database is unchanged": the search index too, its
// tables by what they are, whatever the set is named.
QString ImportFixture::readingTables()
{
    QString all;
    for (const QString &t : TableLoader::readingTables() + TableLoader::extraTables())
        all += t + QLatin1Char('\n') + dump(t) + QLatin1Char('\n');
    const Reply<SearchIndex::Info> live = SearchIndex::info(db.connection());
    if (!live)
        return all + QStringLiteral("no search index");
    // The set's name is replaced by {set} in the heading only; the query still needs the real
    // table name.
    for (const QString &t : SearchIndex::tables(live->set))
        all += QString(t).replace(live->set, QStringLiteral("{set}")) + QLatin1Char('\n') + dump(t)
            + QLatin1Char('\n');
    return all + dump(QStringLiteral("(SELECT version, parts, poems FROM search_info) i"));
}

int ImportFixture::runBinary(const QString &folder, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(LUMO_IMPORT_BINARY), {folder});
    // Ten minutes. A program that could not be started ends here too, and OUTPUT is then left
    // untouched.
    if (!p.waitForFinished(600000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void ImportFixture::refused(const QString &folder, const QString &message)
{
    const QString before = readingTables();
    QString output;
    // A crash or a timeout gives -1 and so does not pass as a refusal. A failed check returns from
    // refused() only; the calling test function runs on.
    QCOMPARE(runBinary(folder, &output), 1);
    QVERIFY2(output.contains(message), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("The database is unchanged.")), qPrintable(output));
    QCOMPARE(readingTables(), before);
}
