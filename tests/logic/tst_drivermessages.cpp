// The driver's lines that lumo-import leaves out, and the ones it keeps.
#include "import/DriverMessages.h"

#include <QtTest>

namespace {

// The messages that get through the filter. It stands outside the test class because a Qt message
// handler is a plain function with no object to keep state in.
QStringList heard;

void record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    heard << message;
}

} // namespace

class TestDriverMessages : public QObject
{
    Q_OBJECT

private slots:
    void noiseLeftOut();
};

void TestDriverMessages::noiseLeftOut()
{
    // Installed before the filter, so that the lines the filter keeps are passed on to record.
    const QtMessageHandler test = qInstallMessageHandler(record);
    DriverMessages::install();
    // Installing twice must not make a kept line arrive twice.
    DriverMessages::install();
    for (int i = 0; i < 27; ++i)
        qWarning("QMYSQLResult::cleanup: unable to free statement handle");
    qWarning("QMYSQLResult::exec: unable to execute statement");
    // Put back before the comparison, so that Qt Test's own handler is in place again when the
    // result is reported.
    qInstallMessageHandler(test);
    QCOMPARE(heard, QStringList{"QMYSQLResult::exec: unable to execute statement"});
}

QTEST_GUILESS_MAIN(TestDriverMessages)
#include "tst_drivermessages.moc"
