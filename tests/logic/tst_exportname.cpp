// The name and folder the export's save dialog proposes. No widget and no database.
#include "export/ExportName.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Pins down how a title becomes a proposed file name and which folder the save dialog opens in.
// Each test with a matching _data method runs once per row, fetching its columns by name, while
// startFolder builds its own folders under a temporary home.
class TestExportName : public QObject
{
    Q_OBJECT

private slots:
    void suggest_data();
    void suggest();
    void suggestWithSuffix_data();
    void suggestWithSuffix();
    void startFolder();
};

void TestExportName::suggest_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "静夜思"
                           << "静夜思.txt";
    QTest::newRow("slash") << "和子由/澠池懷舊"
                           << "和子由_澠池懷舊.txt";
    // Nine forbidden characters give nine underscores: each is replaced singly, not dropped.
    QTest::newRow("every forbidden character") << "a/b\\c:d*e?f\"g<h>i|j"
                                               << "a_b_c_d_e_f_g_h_i_j.txt";
    // The tab inside becomes an underscore but the newline at the end vanishes; replacing before
    // trimming would leave a trailing underscore.
    QTest::newRow("control character") << QString("春\t晓\n") << "春_晓.txt";
    QTest::newRow("blanks and dots at the start") << "  ..水调歌头 "
                                                  << "水调歌头.txt";
    QTest::newRow("empty") << ""
                           << "作品.txt";
    QTest::newRow("nothing but dots") << "..."
                                      << "作品.txt";
    // 200 characters come back as 80, with the suffix added after the cut.
    QTest::newRow("long title cut")
        << QString(200, QChar(0x6C34)) << QString(80, QChar(0x6C34)) + ".txt";
    // 79 characters and then a pair: the pair is not split.
    QTest::newRow("surrogate pair at the cut")
        << QString(79, QChar(0x6C34)) + QString::fromUcs4(U"\U00020000\U00020000")
        << QString(79, QChar(0x6C34)) + ".txt";
}

void TestExportName::suggest()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(ExportName::suggest(title), name);
    // The size is counted in UTF-8 bytes, since file systems commonly limit a name to 255 bytes.
    // The longest row has 80 characters of three bytes plus four for ".txt", 244 in all.
    QVERIFY(ExportName::suggest(title).toUtf8().size() < 255);
}

void TestExportName::suggestWithSuffix_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");

    // The PDF and the concordance's files: the same name, another suffix.
    QTest::newRow("pdf") << "和子由/澠池懷舊"
                         << "pdf"
                         << "和子由_澠池懷舊.pdf";
    // The suffix is appended, so ".b" is not taken for an extension and replaced.
    QTest::newRow("dots inside kept") << "a.b"
                                      << "pdf"
                                      << "a.b.pdf";
    QTest::newRow("csv of a word") << "明月用例"
                                   << "csv"
                                   << "明月用例.csv";
    QTest::newRow("empty") << ""
                           << "csv"
                           << "作品.csv";
}

void TestExportName::suggestWithSuffix()
{
    QFETCH(QString, title);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QCOMPARE(ExportName::suggest(title, suffix), name);
}

void TestExportName::startFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // On Unix Qt derives the standard folders from HOME, so this must come before the lookup
    // below.
    qputenv("HOME", home.path().toLocal8Bit());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation only names a path, so the folder is created here.
    QVERIFY(QDir().mkpath(documents));

    // At first, and once the folder last used is gone: the documents folder.
    QCOMPARE(ExportName::startFolder(QString()), documents);
    QCOMPARE(ExportName::startFolder(home.filePath("gone")), documents);
    const QString used = home.filePath("poems");
    QVERIFY(QDir().mkpath(used));
    QCOMPARE(ExportName::startFolder(used), used);
    // A file is no folder.
    QFile file(home.filePath("file"));
    // Opening for writing creates the file, so a check for mere existence would accept this path.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(ExportName::startFolder(file.fileName()), documents);
}

QTEST_MAIN(TestExportName)
#include "tst_exportname.moc"
