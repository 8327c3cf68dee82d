#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

class ToolProcess;

// The progress of one helper run (starting the database, npm, the importer): what is
// being done, how far, for how long. Cancel asks the run to stop and the dialog stays
// until it has, so that what follows never races a program still at work.
class RunDialog : public QProgressDialog
{
    Q_OBJECT

public:
    RunDialog(QWidget *parent, const QString &label);

    // Runs the event loop until `tool` ends; shown at once, or only if the run takes
    // longer than `showAfterMs`. True when the run succeeded.
    bool run(ToolProcess &tool, int showAfterMs = 0);
    // What is being done now; a total of 0 shows only that something is going on.
    void setStep(const QString &label, qint64 done = 0, qint64 total = 0);

public slots:
    void reject() override;

private:
    void showText();

    QString step;
    QElapsedTimer clock;
    QTimer ticker;
    bool stopping = false;
};
