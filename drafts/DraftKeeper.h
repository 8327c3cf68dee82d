#pragma once

#include "db/DraftStore.h"
#include "drafts/Draft.h"
#include "drafts/DraftFolder.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

#include <optional>

// Keeps the writing desk's drafts: the desk tells it each edit (setText), and it saves the
// open draft to the server a second after the last edit, and no later than half a second
// after the first edit not yet sent, however fast one types, so a reader killed while
// typing loses at most the last second; and on flush(), which the desk calls when it
// closes, as the destructor does.
//
// A save the server does not take (away, frozen, refusing) writes the draft whole to the
// state folder (DraftFolder), and the desk keeps the text in its field. While anything
// waits there, the keeper asks again every two seconds, once the connection's server
// answers (ServerWatch), and removes each file once the server has its draft. A keeper made
// later, after the desk or the reader was closed, takes up the files of its own account
// at once.
class DraftKeeper : public QObject
{
    Q_OBJECT

public:
    enum class State {
        // The server has every draft as typed.
        Saved,
        // The open draft has edits that are about to be sent.
        Editing,
        // A draft the server has not taken waits in the state folder.
        KeptLocally,
        // The open draft's last save reached neither the server nor the state folder: it
        // is only in the desk's field.
        NotKept,
    };
    Q_ENUM(State)

    static constexpr int settleTime = 1000;
    static constexpr int longestWait = 500;
    static constexpr int retryTime = 2000;

    explicit DraftKeeper(const QString &connection = QLatin1String(QSqlDatabase::defaultConnection),
                         QObject *parent = nullptr);
    // On the default connection.
    explicit DraftKeeper(QObject *parent);
    // The state folder given: the tests' own.
    DraftKeeper(const QString &connection, const QString &stateFolder, QObject *parent);
    ~DraftKeeper() override;

    // The desk's title and text after an edit. An empty new draft is not kept.
    void setText(const QString &title, const QString &text);
    // Opens a draft (the state folder's copy when the server has not taken it yet), after
    // the open one is saved; `opened` brings it, `failed` says why not.
    void open(qint64 id);
    // A new, empty draft, after the open one is saved.
    void startNew();
    // Saves the open draft now if it has edits not yet sent.
    void flush();

    // Deletes a draft, the open one too (the desk then holds a new one): the draft as it
    // was, for undelete(), or nothing when the server did not carry it out.
    std::optional<Draft> remove(qint64 id);
    // Puts a deleted draft back; it opens again when it was open and nothing was typed since.
    bool undelete(const Draft &draft);

    // The drafts as the desk's list shows them, the last changed first: the server's, and
    // those only the state folder holds. No answer when the server gave none.
    Reply<QList<DraftStore::Listed>> list() const;

    const Draft &current() const { return draft; }
    State state() const { return now; }
    // Why the server did not take the last save, as the driver said; empty once it did.
    QString reason() const { return why; }
    // What the desk says of a state: "草稿尚未存入数据库，已暂存于本机" and the like; empty
    // for a state that needs no word.
    static QString describe(State state);
    QString folderPath() const { return folder.path(); }

    static qint64 newId();

signals:
    void stateChanged(DraftKeeper::State state);
    void opened(const Draft &draft);
    // A draft as it now stands, in the server or in the state folder: for the list.
    void stored(const Draft &draft);
    void removed(qint64 id);
    // A command that did not work: the desk shows the text.
    void failed(const QString &message);

private:
    void save();
    void retryKept();
    void updateState();

    DraftStore store;
    DraftFolder folder;
    Draft draft;
    // The open draft has edits the server has not been sent.
    bool dirty = false;
    // Its last save reached neither the server nor the state folder.
    bool lost = false;
    // The state folder holds a draft of this keeper's account.
    bool waiting = false;
    // The draft that was open when it was deleted, to open again on undelete.
    qint64 deletedOpen = 0;
    State now = State::Saved;
    QString why;
    QTimer settle;
    QTimer longest;
    QTimer retry;
};
