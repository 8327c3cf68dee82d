#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a helper program (the private-database script, npm, lumo-import) on the
// reader's behalf, without blocking: its standard output line by line, and at the end
// either success or the reason of the failure in words. cancel() stops it.
class ToolProcess : public QObject
{
    Q_OBJECT

public:
    explicit ToolProcess(QObject *parent = nullptr);
    // A run still going is killed: nothing is left behind by a closed window.
    ~ToolProcess() override;

    void start(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // The error output read as lines too (npm says what it does there).
    void setErrorsAsLines(bool on);
    // Asks the program to stop (SIGTERM), and kills it if it has not within three seconds.
    void cancel();

    bool isRunning() const;
    bool wasCancelled() const { return cancelled; }
    // Empty after a success; otherwise why it failed, with the end of what the program
    // wrote on its error output.
    QString failure() const { return reason; }
    // Waits until the run ends, running the event loop; false if it had not after `ms`.
    bool waitForEnd(int ms);

signals:
    void lineRead(const QString &line);
    void finished(bool ok);

private:
    void readOutput();
    void keep(const QString &line);
    void ended(int exitCode, QProcess::ExitStatus status);
    void failedToStart();

    QProcess process;
    QString name;
    QByteArray pending;
    QByteArray errors;
    QStringList lastRead;
    QString reason;
    bool cancelled = false;
    bool running = false;
};
