#include "app/startlumo.h"
#include "browser/LumoWidget.h"
#include "mainwindow/EmptyNotice.h"
#include "mainwindow/LumoMainWindow.h"
#include "speech/PoemSpeaker.h"
#include "speech/SpeechEngine.h"
#include "tests/ConfigHome.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

// Start-up with the server out of reach: the window opens all the same.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void warnings();
    void window();
    void emptyBrowser();

private:
    // No window settings kept: the window opens maximized.
    ConfigHome config;
    QTemporaryDir elsewhere;
    QString home;
    QTranslator translator;
    LumoMainWindow *lumo = nullptr;
};

namespace {

QStringList warningLines;
QtMessageHandler previousHandler = nullptr;

void captureWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        warningLines << text;
    previousHandler(type, context, text);
}

} // namespace

void TestStartup::initTestCase()
{
    qputenv("LUMO_DB_SOCKET", "/nonexistent/lumo-test/mysqld.sock");
    qputenv("LUMO_DB_HOST", "");
    // Started from a folder that holds an icon and a translation file of its own, which
    // are never read: whoever writes there does not choose what the window loads.
    QVERIFY(elsewhere.isValid());
    QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("img")));
    QFile icon(elsewhere.filePath(QStringLiteral("img/first.xpm")));
    QVERIFY(icon.open(QIODevice::WriteOnly));
    icon.write("/* XPM */\nstatic const char *x[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n");
    icon.close();
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QVERIFY(QFile::copy(qtTranslations + QStringLiteral("/qt_zh_CN.qm"),
                        elsewhere.filePath(QStringLiteral("qt_zh_CN.qm"))));
    home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    previousHandler = qInstallMessageHandler(captureWarnings);
    lumo = startLumo(*qApp, translator);
    qInstallMessageHandler(previousHandler);
    QVERIFY(lumo);
}

void TestStartup::cleanupTestCase()
{
    delete lumo;
    QDir::setCurrent(home);
}

void TestStartup::warnings()
{
    // Whatever the offscreen platform itself says is not ours.
    QStringList ours;
    for (const QString &line : std::as_const(warningLines)) {
        if (!line.contains(QLatin1String("propagateSizeHints")))
            ours << line;
    }
    QCOMPARE(ours.size(), 2);
    QVERIFY2(ours.at(0).startsWith(QLatin1String("Failed to open LUMO database: ")),
             qPrintable(ours.at(0)));
}

void TestStartup::window()
{
    QCOMPARE(lumo->objectName(), QStringLiteral("Lumo Main Window"));
    QCOMPARE(lumo->windowTitle(), QStringLiteral("Lumo"));
    QVERIFY(lumo->isVisible());
    QVERIFY(lumo->windowState() & Qt::WindowMaximized);
    // Qt's own translation came from Qt's folder, not from the working directory.
    QVERIFY(!translator.isEmpty());
    QCOMPARE(QFileInfo(translator.filePath()).absolutePath(),
             QFileInfo(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).absoluteFilePath());
    // The icons came from the program itself.
    QCOMPARE(LumoMainWindow::iconPath(QStringLiteral("first")),
             QStringLiteral(":/lumo/img/first.xpm"));
    QVERIFY(!lumo->windowIcon().isNull());
    auto *toolBar = lumo->findChild<QToolBar *>(QStringLiteral("Tool Bar"));
    QVERIFY(toolBar);
    for (QAction *action : toolBar->actions()) {
        // Every button; the search field is no button.
        if (!action->isSeparator()
            && toolBar->widgetForAction(action)
                != lumo->findChild<QWidget *>(QStringLiteral("search")))
            QVERIFY2(!action->icon().isNull(), qPrintable(action->toolTip()));
    }
}

void TestStartup::emptyBrowser()
{
    auto *browser = qobject_cast<LumoWidget *>(lumo->centralWidget());
    QVERIFY(browser);
    QVERIFY(browser->children().isEmpty());

    const QList<QLabel *> labels = lumo->statusBar()->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 3);
    for (QLabel *label : labels)
        QVERIFY(label->text().isEmpty());

    // With nothing to step through, the 记录 and 历史 commands are off, and 选本 has nothing
    // to list; the rest stay on.
    const QStringList off{QStringLiteral("记录(&R)"), QStringLiteral("历史(&I)"),
                          QStringLiteral("选本(&A)")};
    int actions = 0;
    int disabled = 0;
    for (QAction *menu : lumo->menuBar()->actions()) {
        for (QAction *action : menu->menu()->actions()) {
            const bool stepping = off.contains(menu->text()) && !action->isSeparator();
            // 朗读 is off only where nothing can read aloud.
            if (action->objectName() == QStringLiteral("readAloud"))
                QCOMPARE(action->isEnabled(),
                         PoemSpeaker(SpeechEngine::system()).unavailableReason().isEmpty());
            else
                QVERIFY2(action->isEnabled() != stepping, qPrintable(action->text()));
            disabled += stepping;
            ++actions;
        }
    }
    QCOMPARE(disabled, 6 + 4 + 1);
    // 系统 with 打印 and 导出为 PDF; 历史 with 阅读记录…; 选本's one entry that says there is none;
    // 查看 with 横排, 竖排, 底本, 批注, 标注平仄, 标注拼音, 平仄图例, 词谱, 用例, 朗读 and their
    // separators;
    // 工具 with 格律检测…, which needs no database;
    // 帮助 with 使用说明.
    QCOMPARE(actions, 8 + 7 + 5 + 4 + 1 + 23 + 1 + 3);
    // Nothing below the bookmark commands and their separator.
    QCOMPARE(lumo->menuBar()->actions().at(3)->menu()->actions().size(), 4);

    // The window says why it is empty.
    auto *notice = lumo->findChild<EmptyNotice *>();
    QVERIFY(notice && notice->isVisible());
    QVERIFY2(notice->text().startsWith(QStringLiteral("没有连接到 Lumo 的数据库")),
             qPrintable(notice->text()));

    const QFont before = browser->font();
    browser->changeFont(QFont(QStringLiteral("Sans"), 30));
    QCOMPARE(browser->font(), before);
    QVERIFY(browser->children().isEmpty());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
