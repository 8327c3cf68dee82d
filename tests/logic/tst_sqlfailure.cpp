// The one table of the server's and the client library's error codes, and what each
// caller reads from it: whether the statement may be sent again, whether the connection is
// gone, whether the server answered, and whether a search's failure passes.

#include "db/SqlFailure.h"

#include <QSqlError>
#include <QtTest>

// Each row of codes_data() runs codes() once, which reads the cause from the bare code and again
// from a QSqlError carrying it; noError() covers the error object that reports nothing. The errors
// are built by hand, so no connection is opened.
class TestSqlFailure : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void noError();
};

// Has to stand at global scope and before addColumn and QFETCH use the enum as a column type.
Q_DECLARE_METATYPE(SqlFailure::Cause)

void TestSqlFailure::codes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<SqlFailure::Cause>("cause");
    QTest::addColumn<bool>("neverRan");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("passing");
    using C = SqlFailure::Cause;
    // NotSent and Lost both mean the connection is gone; only NotSent also promises that the
    // statement never ran. 2013 therefore gives neverRan false: the server may have run it before
    // the connection dropped.
    QTest::newRow("server gone") << "2006" << C::NotSent << true << true << false << true;
    QTest::newRow("idle connection closed")
        << "4031" << C::NotSent << true << true << false << true;
    QTest::newRow("server lost") << "2013" << C::Lost << false << true << false << true;
    QTest::newRow("cannot connect") << "2002" << C::Lost << false << true << false << true;
    QTest::newRow("lost, extended") << "2055" << C::Lost << false << true << false << true;
    // Client codes count as answered and leave the connection standing, although the client
    // library raises them.
    QTest::newRow("commands out of sync") << "2014" << C::Client << false << false << true << true;
    QTest::newRow("unknown host") << "2005" << C::Client << false << false << true << true;
    // The one row that is neither lost nor answered, yet still passing.
    QTest::newRow("lock wait") << "1205" << C::LockWait << false << false << false << true;
    QTest::newRow("statement time-out") << "1969" << C::TimedOut << false << false << true << true;
    QTest::newRow("query time-out") << "3024" << C::TimedOut << false << false << true << true;
    QTest::newRow("no such table") << "1146" << C::Refused << false << false << true << false;
    QTest::newRow("engine error") << "1030" << C::Refused << false << false << true << false;
    // An empty or non-numeric code falls to Refused, like 1146, and so does not pass.
    QTest::newRow("no code") << "" << C::Refused << false << false << true << false;
    QTest::newRow("not a number") << "HY000" << C::Refused << false << false << true << false;
}

void TestSqlFailure::codes()
{
    QFETCH(QString, code);
    QFETCH(SqlFailure::Cause, cause);
    QFETCH(bool, neverRan);
    QFETCH(bool, lost);
    QFETCH(bool, answered);
    QFETCH(bool, passing);
    QCOMPARE(SqlFailure::causeOf(code), cause);
    // The error type is the same for every row, so only the code can change the results.
    const SqlFailure failure(QSqlError(QStringLiteral("driver"), QStringLiteral("database"),
                                       QSqlError::StatementError, code));
    QCOMPARE(failure.cause(), cause);
    QCOMPARE(failure.neverRan(), neverRan);
    QCOMPARE(failure.connectionLost(), lost);
    QCOMPARE(failure.answered(), answered);
    QCOMPARE(failure.passing(), passing);
    QVERIFY(failure.detail().contains(QStringLiteral("database")));
}

void TestSqlFailure::noError()
{
    // A default QSqlError has an empty code too, but its type is NoError: the cause is None here,
    // not Refused as in the "no code" row.
    const SqlFailure none{QSqlError()};
    QCOMPARE(none.cause(), SqlFailure::Cause::None);
    QVERIFY(none.answered());
    QVERIFY(!none.passing());
    QVERIFY(!none.connectionLost());
}

QTEST_MAIN(TestSqlFailure)
#include "tst_sqlfailure.moc"
