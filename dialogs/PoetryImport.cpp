/*
 * Imports a poem package, adds a reader's own collection and rebuilds the search index by running
 * outside programs under a progress dialog. run() asks for the source, settles on a package folder
 * and passes it to import(), which starts the importer through runImporter() and then restarts the
 * private database instance if it is in use. The helpers that return a string give the message to
 * show, empty for success. The functions that return a bool show their failures themselves, and
 * their false also covers a cancelled choice.
 */
#include "dialogs/PoetryImport.h"

#include "db/DbSettings.h"
#include "dialogs/RunDialog.h"
#include "setup/CollectionsConfig.h"
#include "setup/ImportProgress.h"
#include "setup/ImportRun.h"
#include "setup/Installation.h"
#include "setup/PoetryPackage.h"
#include "setup/PrivateInstance.h"
#include "setup/ServerPrograms.h"
#include "setup/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QPushButton>

bool PoetryImport::run(QWidget *parent)
{
    const QString known = PoetryPackage::known();
    QMessageBox ask(QMessageBox::Question, tr("导入诗库"),
                    tr("Lumo 从 chinese-poetry 诗库包（%1）导入诗词，通常不到一分钟。"
                       "阅读历史和书签不受影响。")
                        .arg(PoetryPackage::name()),
                    QMessageBox::NoButton, parent);
    QPushButton *useKnown = nullptr;
    if (!known.isEmpty()) {
        ask.setInformativeText(tr("已有诗库包：%1").arg(QDir::toNativeSeparators(known)));
        useKnown = ask.addButton(tr("导入"), QMessageBox::AcceptRole);
    } else {
        ask.setInformativeText(tr("可以选择已下载并解开的诗库包文件夹（其中有 dist 文件夹），"
                                  "或者用 npm 下载（解开后约 350 MB）。"));
    }
    QPushButton *choose = ask.addButton(tr("选择文件夹…"), QMessageBox::ActionRole);
    QPushButton *download = ask.addButton(tr("用 npm 下载"), QMessageBox::ActionRole);
    QPushButton *collection = ask.addButton(tr("添加自己的诗集…"), QMessageBox::ActionRole);
    ask.addButton(QMessageBox::Cancel);
    // Without a known package useKnown is still null, and choosing a folder becomes the default.
    ask.setDefaultButton(useKnown ? useKnown : choose);
    ask.exec();

    QString folder;
    QString failure;
    // clickedButton() can be null, which would equal a useKnown that was never created. The second
    // test keeps that case from importing an empty folder.
    if (ask.clickedButton() == useKnown && useKnown) {
        folder = known;
    } else if (ask.clickedButton() == choose) {
        const QString chosen = QFileDialog::getExistingDirectory(
            parent, tr("选择 chinese-poetry 诗库包文件夹"), QDir::homePath());
        if (chosen.isEmpty())
            return false;
        folder = PoetryPackage::resolve(chosen);
        if (folder.isEmpty())
            failure = tr("%1 不是 chinese-poetry 诗库包：其中没有 dist 文件夹。")
                          .arg(QDir::toNativeSeparators(chosen));
    } else if (ask.clickedButton() == download) {
        failure = fetch(parent, &folder);
    } else if (ask.clickedButton() == collection) {
        return addCollection(parent, known);
    } else {
        return false;
    }
    // Reached with either a folder or a failure from choosing or downloading it. A failure skips
    // the import, and both kinds end in the one warning below.
    if (failure.isEmpty())
        failure = import(parent, folder);
    if (failure.isEmpty())
        return true;
    QMessageBox::warning(parent, tr("导入诗库"), failure);
    return false;
}

// The configuration is touched only after both the collection and the package are settled, so
// cancelling either choice leaves it as it was. An empty `known` means that the package has to be
// asked for.
bool PoetryImport::addCollection(QWidget *parent, const QString &known)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, tr("选择自己的诗集文件夹（其中有 collection.json）"), QDir::homePath());
    if (chosen.isEmpty())
        return false;
    if (!QFileInfo(QDir(chosen).filePath(QStringLiteral("collection.json"))).isFile()) {
        QMessageBox::warning(parent, tr("导入诗库"),
                             tr("%1 不是诗集文件夹：其中没有 collection.json。"
                                "诗集文件夹的写法见使用手册。")
                                 .arg(QDir::toNativeSeparators(chosen)));
        return false;
    }
    // The collections are imported after the package: the package is read again too.
    QString package = known;
    if (package.isEmpty()) {
        const QString at = QFileDialog::getExistingDirectory(
            parent, tr("选择 chinese-poetry 诗库包文件夹"), QDir::homePath());
        if (at.isEmpty())
            return false;
        package = PoetryPackage::resolve(at);
        if (package.isEmpty()) {
            QMessageBox::warning(parent, tr("导入诗库"),
                                 tr("%1 不是 chinese-poetry 诗库包：其中没有 dist 文件夹。")
                                     .arg(QDir::toNativeSeparators(at)));
            return false;
        }
    }
    // Taken before add(), so that the whole list can be put back when the import fails or is
    // cancelled; import() returns a text in both cases.
    const QStringList before = CollectionsConfig::folders();
    QString error;
    if (!CollectionsConfig::add(chosen, &error)) {
        QMessageBox::warning(parent, tr("导入诗库"), tr("诗集没有添加：%1").arg(error));
        return false;
    }
    const QString failure = import(parent, package);
    if (failure.isEmpty())
        return true;
    // A collection that cannot be read would stop every later import.
    CollectionsConfig::setFolders(before, &error);
    QMessageBox::warning(parent, tr("导入诗库"), failure + tr("\n\n诗集没有添加。"));
    return false;
}

// Downloads the package into the cache folder. *folder is written only once npm has succeeded, and
// the caller may use it only when the returned text is empty.
QString PoetryImport::fetch(QWidget *parent, QString *folder)
{
    const QString npm = PoetryPackage::npm();
    if (npm.isEmpty())
        return tr("没有找到 npm，无法下载诗库包。请安装 npm（sudo apt install npm），"
                  "或者选择已下载并解开的诗库包文件夹。");
    const QString cache = PoetryPackage::cacheFolder();
    if (!QDir().mkpath(cache))
        return tr("无法创建文件夹 %1。").arg(QDir::toNativeSeparators(cache));

    ToolProcess tool;
    tool.setErrorsAsLines(true);
    const QString label = tr("正在用 npm 下载 %1……").arg(PoetryPackage::name());
    RunDialog dialog(parent, label);
    // npm names each fetch as it ends: the sign that something is going on.
    QObject::connect(
        &tool, &ToolProcess::lineRead, &dialog, [&dialog, &label](const QString &line) {
            // At most 72 characters are shown: a line of 72 stays whole, one of 100 becomes its
            // first 71 and an ellipsis.
            const QString shown = line.size() > 72 ? line.left(71) + QChar(0x2026) : line;
            dialog.setStep(label + QLatin1Char('\n') + shown);
        });
    tool.start(npm, PoetryPackage::npmArguments());
    if (!dialog.run(tool))
        return tool.wasCancelled() ? tr("下载已取消。")
                                   : tr("npm 没有下载成功：\n\n%1").arg(tool.failure());
    *folder = PoetryPackage::resolve(PoetryPackage::fetchedFolder());
    // A successful end of npm is not taken as proof: the package must also be found where it was
    // to be put.
    if (folder->isEmpty())
        return tr("npm 结束了，但 %1 里没有诗库包。")
            .arg(QDir::toNativeSeparators(PoetryPackage::fetchedFolder()));
    return QString();
}

// Returns a text only when the import itself failed or was cancelled. A failed restart is shown
// here and still counts as success, because addCollection() takes the new collection out of the
// configuration again on any text returned.
QString PoetryImport::import(QWidget *parent, const QString &folder)
{
    const QString failure = runImporter(
        parent, tr("正在导入诗库……"), ImportProgress::import(),
        [&folder](ImportRun &run, const QString &importer) { run.start(importer, folder); },
        tr("导入已取消，诗库没有改变。"), tr("导入没有完成，诗库没有改变。\n\n%1"));
    if (!failure.isEmpty())
        return failure;
    const QString restart = restartInstance(parent);
    // The poems are in; a server that did not come back is started by the next launch.
    if (!restart.isEmpty())
        QMessageBox::warning(parent, tr("导入诗库"),
                             tr("诗库已导入，但 Lumo 的数据库没有重新启动：\n\n%1").arg(restart));
    return QString();
}

QString PoetryImport::restartInstance(QWidget *parent)
{
    const PrivateInstance instance;
    // Nothing to restart, and so no failure, when autostart is off, when the settings name another
    // server than the private instance, or when that instance is not running.
    if (PrivateInstance::autostartOff()
        || !instance.isNamedBy(DbSettings::load(), QFile::exists(DbSettings::configPath()))
        || !instance.isRunning())
        return QString();
    const QString script = Installation::here().databaseScript();
    if (script.isEmpty())
        return tr("找不到 Lumo 的数据库脚本 lumo-db，安装不完整。");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces PATH in the script's copy of the environment only; this program's own stays as it
    // is.
    environment.insert(QStringLiteral("PATH"), ServerPrograms().searchPath());
    ToolProcess tool;
    tool.start(script,
               {QStringLiteral("restart"), QStringLiteral("--dir"), instance.folder(),
                QStringLiteral("--config"), DbSettings::configPath()},
               environment);
    RunDialog dialog(parent, tr("正在重新启动 Lumo 的数据库，交还导入时占用的内存……"));
    if (dialog.run(tool, 1000))
        return QString();
    return tool.failure();
}

// Needs no package folder, and unlike import() it does not restart the database instance
// afterwards. Returns an empty string on success.
QString PoetryImport::rebuildSearch(QWidget *parent)
{
    return runImporter(
        parent, tr("正在重建搜索索引……"), ImportProgress::rebuild(),
        [](ImportRun &run, const QString &importer) { run.startRebuild(importer); },
        tr("重建已取消，搜索索引没有改变。"), tr("搜索索引没有重建成功。\n\n%1"));
}

// The common part of import and rebuild: `start` launches the run in the wanted mode and `bar`
// places its steps on the progress bar. `cancelled` is returned as it stands, while `failed` must
// hold a %1 for the reason.
QString PoetryImport::runImporter(QWidget *parent, const QString &label, ImportProgress bar,
                                  const std::function<void(ImportRun &, const QString &)> &start,
                                  const QString &cancelled, const QString &failed)
{
    const QString importer = Installation::here().importer();
    if (importer.isEmpty())
        return tr("找不到导入程序 lumo-import，安装不完整。");
    ImportRun run;
    RunDialog dialog(parent, label);
    // One bar over the whole run; the label names the stage.
    QObject::connect(&run, &ImportRun::progress, &dialog, [&](const ImportRun::Step &step) {
        // The position is in thousandths of the whole run, not of the stage, so a run half done
        // gives 500 of 1000.
        const int at = bar.permille(step);
        dialog.setStep(stepLabel(bar, step), at, 1000);
    });
    // Started only after the progress signal is connected, so that the first steps are not missed.
    start(run, importer);
    if (dialog.run(run.process()))
        return QString();
    // A cancelled run also comes back as not successful, so it is told apart here before a failure
    // is reported.
    return run.wasCancelled() ? cancelled : failed.arg(run.failure());
}

QString PoetryImport::stepLabel(const ImportProgress &bar, const ImportRun::Step &step)
{
    const QString stage = stageLabel(step.stage, step.name);
    // With a single stage the numbering would say nothing, so its name stands alone. Otherwise the
    // second of three stages, if it is the writing, reads "第 2 步，共 3 步：正在写入数据库……".
    if (bar.stageCount() < 2)
        return stage;
    // The stage goes in last: it may carry a name from the importer, and a percent sign with a
    // digit in it would be taken for a placeholder by a later arg().
    return tr("第 %1 步，共 %2 步：%3").arg(bar.stageNumber(step)).arg(bar.stageCount()).arg(stage);
}

// The names are matched exactly, case included, so they must stay the ones the importer reports.
// An unknown one is still shown, with its number: stage 4 named "Checking" gives "第 4 步：Checking".
QString PoetryImport::stageLabel(int stage, const QString &name)
{
    if (name == QLatin1String("Reading"))
        return tr("正在读取诗库包……");
    if (name == QLatin1String("Writing"))
        return tr("正在写入数据库……");
    if (name == QLatin1String("Indexing"))
        return tr("正在建立搜索索引……");
    return tr("第 %1 步：%2").arg(stage).arg(name);
}
