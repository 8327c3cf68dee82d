#include "mainwindow/ReadAloud.h"

#include "browser/PoemView.h"
#include "reader/ReaderCore.h"
#include "speech/PoemSpeaker.h"
#include "speech/SpeechEngine.h"

#include <QAction>
#include <QKeySequence>
#include <QSignalBlocker>

ReadAloud::ReadAloud(QAction *action, PoemView *poemView, ReaderCore *core, QObject *parent)
    : QObject(parent), entry(action), view(poemView), tip(action->toolTip())
{
    connect(entry, &QAction::toggled, this, &ReadAloud::toggled);
    // Another poem, or the same one shown again from its start.
    if (core) {
        connect(core, &ReaderCore::textShown, this, [this](ReaderCore::Pane pane) {
            if (pane == ReaderCore::Pane::Poem)
                reader->stop();
        });
    }
    setEngine(SpeechEngine::system());
}

ReadAloud::~ReadAloud() = default;

void ReadAloud::setEngine(std::unique_ptr<SpeechEngine> engine)
{
    if (reader)
        reader->stop();
    reader = std::make_unique<PoemSpeaker>(std::move(engine));
    connect(reader.get(), &PoemSpeaker::readingChanged, this, &ReadAloud::readingChanged);
    connect(reader.get(), &PoemSpeaker::unavailable, this, &ReadAloud::showUnavailable);
    if (view)
        connect(reader.get(), &PoemSpeaker::lineStarted, view, &PoemView::setSpokenLine);
    // On without a database, as the other commands of the view are; it then reads nothing.
    showUnavailable(reader->unavailableReason());
}

void ReadAloud::toggled(bool on)
{
    if (!on) {
        reader->stop();
        return;
    }
    if (!view || !reader->read(view->pageText())) {
        const QSignalBlocker quiet(entry);
        entry->setChecked(false);
    }
}

void ReadAloud::readingChanged(bool reading)
{
    {
        const QSignalBlocker quiet(entry);
        entry->setChecked(reading);
    }
    // Escape stops the reading, and only while there is one: it starts nothing.
    entry->setShortcut(reading ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    if (!reading && view)
        view->setSpokenLine(0, 0);
}

void ReadAloud::showUnavailable(const QString &reason)
{
    // The status bar keeps the entry's description; the menu shows the tip.
    entry->setEnabled(reason.isEmpty());
    entry->setToolTip(reason.isEmpty() ? tip : reason);
    if (!reason.isEmpty())
        emit message(reason);
}
