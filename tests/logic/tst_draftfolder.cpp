// The state folder of the desk's drafts, with no server: each draft written whole, read
// back as written, kept apart by owner, a damaged or foreign file passed over, and a folder
// that cannot be written said so.
#include "drafts/Draft.h"
#include "drafts/DraftFolder.h"
#include "tests/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Drives DraftFolder through real files: the tests that store something open it on their own
// QTemporaryDir, build drafts with the draft() helper, write them with keep() and judge the result
// by what kept() reads back. Nothing stored passes from one test to the next, so they can run in
// any order. The default path is tested separately, by setting XDG_STATE_HOME for the length of a
// data row. The two _data functions supply the rows for the tests of the same name.
class TestDraftFolder : public QObject
{
    Q_OBJECT

private slots:
    void keptAsWritten_data();
    void keptAsWritten();
    void writtenWholeOverTheOld();
    void ownersKeptApart();
    void damagedFilePassedOver();
    void unwritableFolderSaid();
    void defaultPathFollowsXdg_data();
    void defaultPathFollowsXdg();
};

namespace {

// The creation time lies at least a minute before the change time, so a folder that mixed up the
// two would fail the comparisons in keptAsWritten().
Draft draft(qint64 id, const QString &title, const QString &text)
{
    Draft d;
    d.id = id;
    d.title = title;
    d.text = text;
    d.created = QDateTime::currentDateTime().addSecs(-60);
    d.changed = QDateTime::currentDateTime();
    return d;
}

const QString owner = QStringLiteral("lumo@localhost:0/lumo");

} // namespace

void TestDraftFolder::keptAsWritten_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstClause");
    QTest::newRow("a 绝句") << QStringLiteral("春晓")
                            << QStringLiteral("春眠不觉晓，处处闻啼鸟。\n夜来风雨声，花落知多少。")
                            << QStringLiteral("春眠不觉晓");
    QTest::newRow("one clause a line")
        << QString() << QStringLiteral("床前明月光\n疑是地上霜") << QStringLiteral("床前明月光");
    // The text holds a backslash and the letter n, not a line break, so the first clause has to
    // stop at the backslash. 𠀀 takes two UTF-16 units, which must stay together.
    QTest::newRow("beyond the BMP, quotes, Latin")
        << QStringLiteral("\"𠀀\" 2") << QStringLiteral("𠀀山\\n\"月\" abc，江。")
        << QStringLiteral("𠀀山");
    QTest::newRow("empty text") << QStringLiteral("只有题目") << QString() << QString();
}

void TestDraftFolder::keptAsWritten()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, firstClause);
    QTemporaryDir dir;
    // Neither lumo nor drafts exists yet under the temporary folder, so keep() has to create both
    // levels.
    const DraftFolder folder(owner, dir.path() + QStringLiteral("/lumo/drafts"));
    // The id needs more than 32 bits, so one narrowed on its way through the file would come back
    // changed.
    const Draft written = draft(1735000000000123, title, text);
    QVERIFY(folder.keep(written));
    QVERIFY(folder.holds(written.id));
    const QList<Draft> kept = folder.kept();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().id, written.id);
    QCOMPARE(kept.first().title, title);
    QCOMPARE(kept.first().text, text);
    // QDateTime compares to the millisecond, so a stored time cut to whole seconds would nearly
    // always fail here.
    QCOMPARE(kept.first().created, written.created);
    QCOMPARE(kept.first().changed, written.changed);
    QCOMPARE(kept.first().firstClause(), firstClause);
    folder.forget(written.id);
    QVERIFY(!folder.holds(written.id));
    QVERIFY(folder.kept().isEmpty());
    QVERIFY(QDir(folder.path()).isEmpty());
}

void TestDraftFolder::writtenWholeOverTheOld()
{
    QTemporaryDir dir;
    const DraftFolder folder(owner, dir.path());
    // 500 lines of 16 characters make 8000, far more than the text that replaces them: a write
    // over the old file without truncation would leave a tail behind.
    const QString longer = QStringLiteral("北国风光，千里冰封，万里雪飘。\n").repeated(500);
    QVERIFY(folder.keep(draft(7, QStringLiteral("沁园春"), longer)));
    QVERIFY(folder.keep(draft(7, QStringLiteral("沁园春"), QStringLiteral("短了"))));
    // One file, the new text alone, and no temporary file left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(folder.kept().size(), 1);
    QCOMPARE(folder.kept().first().text, QStringLiteral("短了"));
    // The oldest change first.
    Draft older = draft(8, QStringLiteral("旧"), QStringLiteral("旧作"));
    // The change time moves back an hour, while this draft has the higher id and is written last.
    // It can come first only if kept() sorts by change time, not by id or order of writing.
    older.changed = older.changed.addSecs(-3600);
    QVERIFY(folder.keep(older));
    QCOMPARE(folder.kept().size(), 2);
    QCOMPARE(folder.kept().first().id, 8);
}

void TestDraftFolder::ownersKeptApart()
{
    QTemporaryDir dir;
    const DraftFolder alice(QStringLiteral("alice@school:3306/lumo"), dir.path());
    const DraftFolder bob(QStringLiteral("bob@school:3306/lumo"), dir.path());
    QVERIFY(alice.keep(draft(5, QStringLiteral("甲"), QStringLiteral("甲诗"))));
    // Same folder and same id as the draft before: the owner alone keeps the second write from
    // replacing the first.
    QVERIFY(bob.keep(draft(5, QStringLiteral("乙"), QStringLiteral("乙诗"))));
    QCOMPARE(alice.kept().size(), 1);
    QCOMPARE(alice.kept().first().text, QStringLiteral("甲诗"));
    QCOMPARE(bob.kept().first().text, QStringLiteral("乙诗"));
    alice.forget(5);
    QVERIFY(alice.kept().isEmpty());
    QCOMPARE(bob.kept().size(), 1);
}

void TestDraftFolder::damagedFilePassedOver()
{
    QTemporaryDir dir;
    const DraftFolder folder(owner, dir.path());
    QVERIFY(folder.keep(draft(3, QStringLiteral("好"), QStringLiteral("好的"))));
    QVERIFY(folder.keep(draft(4, QStringLiteral("坏"), QStringLiteral("坏的"))));
    // File names end in the draft's id, so the pattern picks out draft 4. Without a match value(0)
    // gives an empty string, which the next check catches.
    const QString damaged = QDir(dir.path()).entryList({QStringLiteral("*-4.json")}).value(0);
    QVERIFY(!damaged.isEmpty());
    QFile file(dir.filePath(damaged));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The JSON breaks off inside a string, as a half-written file would.
    file.write("{\"owner\": \"lumo@");
    file.close();
    QCOMPARE(folder.kept().size(), 1);
    QCOMPARE(folder.kept().first().id, 3);
}

void TestDraftFolder::unwritableFolderSaid()
{
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Declared after dir, so it runs before dir's destructor, which needs write permission to
    // remove the folder. It also runs when a check returns early.
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Root is not held back by permission bits, and keep() would then succeed; the test goes on
    // only if bound reports itself active.
    const Unprivileged bound;
    QVERIFY(bound.active());
    const DraftFolder folder(owner, dir.path() + QStringLiteral("/drafts"));
    QString reason;
    QVERIFY(!folder.keep(draft(9, QStringLiteral("题"), QStringLiteral("文")), &reason));
    QVERIFY(!reason.isEmpty());
    // The drafts folder was never created, and reading it gives an empty list.
    QVERIFY(folder.kept().isEmpty());
}

void TestDraftFolder::defaultPathFollowsXdg_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/var/tmp/st") << QStringLiteral("/var/tmp/st/lumo/drafts");
    QTest::newRow("unset") << QByteArray()
                           << QDir::homePath() + QStringLiteral("/.local/state/lumo/drafts");
    QTest::newRow("relative, to be ignored")
        << QByteArray("st") << QDir::homePath() + QStringLiteral("/.local/state/lumo/drafts");
}

void TestDraftFolder::defaultPathFollowsXdg()
{
    QFETCH(QByteArray, state);
    QFETCH(QString, expected);
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", before); });
    // An empty value stands for an unset variable, so no row covers one that is set but empty.
    if (state.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", state);
    QCOMPARE(DraftFolder::defaultPath(), expected);
}

QTEST_MAIN(TestDraftFolder)
#include "tst_draftfolder.moc"
