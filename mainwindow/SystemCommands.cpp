/*
 * Runs the commands that open a window or dialog over the main window. The legend, the tune page
 * and the desk are made on first use as children of that window and found again through findChild,
 * so no pointer to them is kept here. An import deletes the tune page before the browser is
 * initialized anew. The DraftKeeper is made with this object, when connected, and handed to the
 * desk later.
 */
#include "mainwindow/SystemCommands.h"

#include "browser/LumoWidget.h"
#include "browser/PoemView.h"
#include "deskui/VerseDesk.h"
#include "dialogs/PoetryImport.h"
#include "dialogs/ToneLegend.h"
#include "drafts/DraftKeeper.h"
#include "page/PageStyle.h"
#include "text/DisplayScript.h"
#include "tunes/TuneTable.h"
#include "tunesui/TunePage.h"

#include <QMessageBox>
#include <QStringList>

SystemCommands::SystemCommands(LumoWidget *lumoWidget, QWidget *parent)
    : QObject(parent), browser(lumoWidget), window(parent)
{
    // Checked once, here: without a connection at this point drafts stays null, and the desk is
    // given that null.
    if (browser->isConnected())
        drafts = new DraftKeeper(this);
}

void SystemCommands::importPoetry()
{
    if (!browser->isConnected()) {
        QMessageBox::warning(
            window, tr("导入诗库"),
            tr("没有连接到 Lumo 的数据库，无法导入。请检查数据库设置后重新启动 Lumo。"));
        return;
    }
    // On false the browser and the tune page stay as they were, and imported is not emitted.
    if (!PoetryImport::run(window))
        return;
    // The tune's page read the 词 of the collection before: a new one is made when asked.
    delete window->findChild<TunePage *>(QStringLiteral("tunePage"));
    // Before the signal, so that a slot of imported finds the browser already initialized anew.
    browser->initialize();
    emit imported();
}

void SystemCommands::showToneLegend()
{
    auto *legend = window->findChild<ToneLegend *>();
    if (!legend) {
        QFont marks = window->font();
        marks.setFamily(PageStyle::serifFamily(
            browser->displayScript()->script() == DisplayScript::Simplified, marks.family()));
        legend = new ToneLegend(marks, window);
    }
    legend->show();
    legend->raise();
    legend->activateWindow();
}

void SystemCommands::showTunePage()
{
    auto *page = window->findChild<TunePage *>(QStringLiteral("tunePage"));
    if (!page) {
        page = new TunePage(TuneTable::standard(), window);
        connect(page, &TunePage::poemChosen, this, [this](int id) {
            if (ReaderCore *core = browser->reader())
                core->showFound(id, {});
        });
    }
    if (const PoemView *view = browser->view()) {
        const TuneCheck check = view->tuneCheck();
        // check.tune wins when it is set, else the first of sameShape. With tune empty and
        // sameShape holding A and B this gives A; with both empty, value(0) gives an empty string
        // and the page keeps the tune it has.
        const QString tune = check.tune.isEmpty() ? check.sameShape.value(0) : check.tune;
        if (!tune.isEmpty())
            page->showTune(tune);
    }
    // Only a page that shows no tune yet, such as one just made with no 词 on show, falls back to
    // the table's first; the test for an empty table must come before first().
    if (page->shownTune().isEmpty() && !TuneTable::standard().tunes().isEmpty())
        page->showTune(TuneTable::standard().tunes().first().name);
    page->show();
    page->raise();
    page->activateWindow();
}

void SystemCommands::showTuneOfLine()
{
    const PoemView *view = browser->view();
    if (view && view->tuneCheck().verdict != TuneCheck::Verdict::None)
        showTunePage();
}

void SystemCommands::showVerseDesk()
{
    auto *desk = window->findChild<VerseDesk *>(QStringLiteral("verseDesk"));
    if (!desk) {
        desk = new VerseDesk(browser->exporter(), window);
        desk->keepDrafts(drafts);
    }
    desk->show();
    desk->raise();
    desk->activateWindow();
}

void SystemCommands::about()
{
    // Joined with line breaks below, so each empty string becomes a blank line between two blocks.
    const QStringList lines{
        tr("Lumo Qt版"),
        tr("%1版").arg(QStringLiteral(LUMO_VERSION)),
        QString(),
        tr("版权所有 (c) 2026 Lumo 开发者"),
        tr("许可证：MIT"),
        QString(),
        tr("诗词数据取自 chinese-poetry 中华古典诗词数据库"),
        QStringLiteral("https://github.com/chinese-poetry/chinese-poetry"),
        tr("数据许可证：MIT"),
        tr("读音数据取自 tshet-uinh 0.15.4（《廣韻》），许可证：MIT"),
    };
    QMessageBox::about(window, tr("Lumo Qt版"), lines.join(QLatin1Char('\n')));
}

void SystemCommands::aboutQt()
{
    QMessageBox::aboutQt(window, tr("关于Qt"));
}
