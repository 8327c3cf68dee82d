#pragma once

#include <QListView>

class DraftKeeper;
class DraftModel;
class UndoOffer;
class QAction;
class QStatusBar;
struct Draft;

// The desk's list of drafts ("deskDrafts"), the last changed first, each with its title and
// first clause. Enter or a double click opens one; 删除草稿 (Delete, or the context menu)
// deletes the chosen one and offers its undo in the status bar for a few seconds; 新草稿
// starts an empty one. Everything goes through the keeper: the list shows and forwards.
// The three actions are the window's to put on buttons as well.
class DraftList : public QListView
{
    Q_OBJECT

public:
    // `bar`: where the undo and what did not work are shown; none, and only the signals say.
    DraftList(DraftKeeper *keeper, QStatusBar *bar, QWidget *parent = nullptr);

    DraftModel *drafts() const { return model; }
    QAction *newAction() const { return newDraft; }
    QAction *openAction() const { return openDraft; }
    QAction *deleteAction() const { return deleteDraft; }
    UndoOffer *undo() const { return undoOffer; }

    // The chosen draft, or 0.
    qint64 chosen() const;
    void openChosen();
    void deleteChosen();
    // Puts the last deleted draft back while its undo is offered.
    void undoDelete();

signals:
    // A draft was deleted: the text of its undo ("已删除草稿《…》").
    void deleted(const QString &text);
    // A command did not work.
    void message(const QString &text);

private:
    void mark(const Draft &draft);
    void say(const QString &text);
    void updateActions();

    DraftKeeper *keeper;
    QStatusBar *bar;
    DraftModel *model;
    UndoOffer *undoOffer;
    QAction *newDraft;
    QAction *openDraft;
    QAction *deleteDraft;
};
