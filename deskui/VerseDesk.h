#pragma once

#include "desk/DeskCheck.h"
#include "page/PageStyle.h"
#include "print/PoemSheets.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

class DraftKeeper;
class ExportController;
class PoemPage;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTimer;
class TuneTable;

// The writing desk (格律检测, "verseDesk"): a window of its own in which the reader types a
// poem or a 词 of their own ("deskTitle", "deskText", kept plain) and sees it beside as the
// poem page draws a poem ("deskPage"): the tone marks, the rhymes and the departures. Over
// it the kind ("deskKind": 自动, 近体诗, 词 with its tune, "deskTune", whose list narrows as
// one types) and the rhyme book ("deskBook"); under the page the verdict ("deskVerdict")
// and the departures ("deskDepartures"), each of which puts the cursor on its character.
// The tips of the page's characters tell a 词's share of its tune at the slot, a 诗's
// departure how the collection keeps that slot, a rhyme its group and the group's commonest
// characters. The check runs after each change, once for a burst of them.
//
// On its left the list of drafts ("deskDrafts", in "deskDraftsPlace") once keepDrafts()
// gives it their keeper: each edit goes to the keeper, which saves it a second later, and a
// draft opened comes back into the fields; the status bar says when a draft waits on this
// machine for the server ("deskDraftState"). The text and its page go out
// through the one ExportController (a text file, a PDF).
class VerseDesk : public QMainWindow
{
    Q_OBJECT

public:
    // `exporter` may be null: the export commands are then off.
    explicit VerseDesk(ExportController *exporter, QWidget *parent = nullptr);
    VerseDesk(ExportController *exporter, const TuneTable &tunes, QWidget *parent = nullptr);

    QString text() const;
    QString title() const;
    // A draft in the fields, checked at once; no edited() for it.
    void open(const QString &title, const QString &text);
    // Where the list of drafts goes.
    QWidget *draftsPlace() const { return drafts; }
    // The drafts of `keeper`, which outlives the desk: its list beside the field, the newest
    // draft opened when nothing is typed yet.
    void keepDrafts(DraftKeeper *keeper);

    // The check on show, and what it was asked with.
    const DeskCheck &check() const { return current; }
    DeskCheck::Options options() const;
    // The tip of the character at this place of the text (over its mark, or over the
    // character itself); empty where none stands.
    QString tipAt(int offset, bool overMark = false) const;
    // The page as it goes on paper.
    PoemSheets::Poem sheets() const;

public slots:
    // Checks the text now.
    void recheck();
    void exportText();
    void exportPdf();

signals:
    // The title or the text changed.
    void edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void changed();
    void kindChosen();
    void bookChosen(int index);
    void departureChosen(QListWidgetItem *item);
    void showBook();

    ExportController *exporter;
    const TuneTable &tunes;
    QLineEdit *titleEdit = nullptr;
    QPlainTextEdit *editor = nullptr;
    QComboBox *kind = nullptr;
    QLineEdit *tune = nullptr;
    QComboBox *book = nullptr;
    PoemPage *page = nullptr;
    QLabel *verdict = nullptr;
    QListWidget *departures = nullptr;
    QWidget *drafts = nullptr;
    // The window's, which may go first as the program ends.
    QPointer<DraftKeeper> keeper;
    QLabel *draftState = nullptr;
    QTimer *pending = nullptr;
    PageStyle pageStyle;
    bool bookPicked = false;
    bool opening = false;
    DeskCheck current;
};
