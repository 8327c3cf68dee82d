#include "dialogs/RunDialog.h"

#include "setup/ToolProcess.h"

#include <QEventLoop>

#include <climits>

RunDialog::RunDialog(QWidget *parent, const QString &label) : QProgressDialog(parent), step(label)
{
    setWindowTitle(tr("Lumo Qt版"));
    setWindowModality(Qt::ApplicationModal);
    setCancelButtonText(tr("取消"));
    // Stays up until the run has ended, whatever the bar says.
    setAutoReset(false);
    setAutoClose(false);
    setMinimumWidth(480);
    setRange(0, 0);
    // The dialog itself decides when to appear (run()); QProgressDialog would otherwise
    // show itself on its own timer.
    setMinimumDuration(INT_MAX);
    disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
    connect(&ticker, &QTimer::timeout, this, &RunDialog::showText);
    showText();
}

bool RunDialog::run(ToolProcess &tool, int showAfterMs)
{
    clock.start();
    stopping = false;
    if (tool.isRunning()) {
        QEventLoop loop;
        connect(&tool, &ToolProcess::finished, &loop, &QEventLoop::quit);
        const auto stop = connect(this, &QProgressDialog::canceled, &tool, [this, &tool] {
            if (stopping)
                return;
            stopping = true;
            step = tr("正在取消……");
            showText();
            tool.cancel();
        });
        QTimer::singleShot(showAfterMs, this, [this, &tool] {
            if (tool.isRunning())
                show();
        });
        ticker.start(1000);
        loop.exec();
        ticker.stop();
        disconnect(stop);
    }
    hide();
    return tool.failure().isEmpty();
}

void RunDialog::setStep(const QString &label, qint64 done, qint64 total)
{
    if (stopping)
        return;
    step = label;
    // The bar counts in thousandths: a row count does not fit an int's range everywhere.
    if (total > 0) {
        setRange(0, 1000);
        setValue(int(1000 * qBound<qint64>(0, done, total) / total));
    } else {
        setRange(0, 0);
    }
    showText();
}

void RunDialog::reject()
{
    // Escape and the window's close button cancel like the button does.
    emit canceled();
}

void RunDialog::showText()
{
    const qint64 s = clock.isValid() ? clock.elapsed() / 1000 : 0;
    setLabelText(step + QLatin1Char('\n')
                 + tr("已用时 %1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
}
