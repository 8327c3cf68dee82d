/*
 * Brings up the private database, when that is due, before the window connects. run asks
 * PrivateInstance whether a start is needed and hands the work to start, which looks for the
 * programs and the script, launches the script and waits in a dialog. start reports back by text
 * alone: an empty string means success, any other goes into run's message box.
 */
#include "app/InstanceStart.h"

#include "db/DbSettings.h"
#include "dialogs/RunDialog.h"
#include "setup/Installation.h"
#include "setup/PrivateInstance.h"
#include "setup/ServerPrograms.h"
#include "setup/ToolProcess.h"

#include <QDir>
#include <QMessageBox>
#include <QProcessEnvironment>

bool InstanceStart::run(QWidget *parent)
{
    if (!PrivateInstance().needsStart())
        return true;
    const QString failure = start(parent);
    if (failure.isEmpty())
        return true;
    QMessageBox::warning(parent, tr("Lumo Qt版"),
                         tr("Lumo 的数据库没有启动，所以读不到诗词。\n数据库文件夹：%1\n\n%2")
                             .arg(QDir::toNativeSeparators(PrivateInstance().folder()), failure));
    return false;
}

QString InstanceStart::start(QWidget *parent)
{
    const PrivateInstance instance;
    const ServerPrograms programs;
    // Both checks come before the launch, so that the user reads what is not installed rather than
    // a failed process.
    if (!programs.missing().isEmpty())
        return tr("找不到 MariaDB 的程序 %1。请安装 mariadb-server 和 mariadb-client 软件包。")
            .arg(programs.missing().join(QStringLiteral("、")));
    const QString script = Installation::here().databaseScript();
    if (script.isEmpty())
        return tr("找不到 Lumo 的数据库脚本 lumo-db，安装不完整。");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces PATH only in the copy handed to the script; Lumo's own environment stays as it is.
    environment.insert(QStringLiteral("PATH"), programs.searchPath());
    ToolProcess tool;
    tool.start(script,
               {QStringLiteral("start"), QStringLiteral("--dir"), instance.folder(),
                QStringLiteral("--config"), DbSettings::configPath()},
               environment);
    const bool fresh = !instance.exists();
    RunDialog dialog(parent,
                     fresh ? tr("正在创建 Lumo 的数据库（只在第一次启动时）……")
                           : tr("正在启动 Lumo 的数据库……"));
    // Creating takes several seconds; a start of an existing instance mostly one.
    if (dialog.run(tool, fresh ? 0 : 1000))
        return QString();
    return tool.failure();
}
