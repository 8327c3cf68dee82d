#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// Before the first connection: starts Lumo's private MariaDB instance when the settings
// lead to it and it is not running, as the private-database script does from a terminal,
// with a progress dialog while it is created and started. A failure is shown in a message
// box; the window then opens unconnected, as with any server out of reach.
class InstanceStart
{
    Q_DECLARE_TR_FUNCTIONS(InstanceStart)

public:
    // True when it was started or nothing was to be done.
    static bool run(QWidget *parent = nullptr);
    // The start itself with its dialog; empty on success, else the reason.
    static QString start(QWidget *parent);
};
