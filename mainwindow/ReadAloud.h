#pragma once

#include <QObject>
#include <QString>

#include <memory>

class PoemSpeaker;
class PoemView;
class QAction;
class ReaderCore;
class SpeechEngine;

// 查看 → 朗读: the poem on show read aloud line by line (PoemSpeaker), the line being read
// marked on the page. A second press stops it, and so do another poem and Escape (the
// entry's key while it reads). Where nothing can read Chinese aloud, the entry is off
// with the reason as its tip: at once when no engine is installed, at the first press
// when the speech service has no Chinese voice.
class ReadAloud : public QObject
{
    Q_OBJECT

public:
    // VIEW and READER null: no database, nothing to read.
    ReadAloud(QAction *entry, PoemView *view, ReaderCore *reader, QObject *parent);
    ~ReadAloud() override;

    // In place of the system's engine (a test's); null: built without one.
    void setEngine(std::unique_ptr<SpeechEngine> engine);
    PoemSpeaker *speaker() const { return reader.get(); }

signals:
    // For the status bar: why the poem cannot be read.
    void message(const QString &text);

private:
    void toggled(bool on);
    void readingChanged(bool reading);
    // Off, with REASON as its tip; on again when it is empty.
    void showUnavailable(const QString &reason);

    QAction *entry;
    PoemView *view;
    std::unique_ptr<PoemSpeaker> reader;
    // The entry's tip while it can be used.
    QString tip;
};
