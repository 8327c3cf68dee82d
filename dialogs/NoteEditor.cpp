/*
 * Lets the reader edit one note and writes it through a callback given by the caller. Saving
 * passes the current text to that callback and accepts the dialog on success. On failure a label
 * with the reason appears and the dialog stays, so that saving can be tried again.
 */
#include "dialogs/NoteEditor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

NoteEditor::NoteEditor(const QString &poem, const QString &note, Save save, QWidget *parent)
    : QDialog(parent), write(std::move(save))
{
    setObjectName(QStringLiteral("noteEditor"));
    setWindowTitle(tr("批注"));
    auto *heading = new QLabel(tr("我对《%1》的批注：").arg(poem), this);
    heading->setWordWrap(true);
    edit = new QPlainTextEdit(this);
    edit->setObjectName(QStringLiteral("noteText"));
    edit->setPlainText(note);
    // Tab moves on to the buttons instead of putting a tab character into the note.
    edit->setTabChangesFocus(true);
    edit->moveCursor(QTextCursor::End);
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("noteProblem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(QStringLiteral("color: #b03a2e"));
    // Takes no room in the layout until save() has a failure to show.
    problem->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(tr("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(edit, 1);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &NoteEditor::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, 280);
    edit->setFocus();
}

QString NoteEditor::text() const
{
    return edit->toPlainText();
}

QString NoteEditor::failure() const
{
    return failed;
}

void NoteEditor::save()
{
    QString reason;
    // With no callback set nothing is written and the dialog is simply accepted.
    if (write && !write(text(), &reason)) {
        // Open with the text as typed: nothing is lost, and the reader can try again.
        // The reason as a clause of the sentence, without its own full stop.
        QString why = reason.isEmpty() ? tr("数据库没有回应") : reason.trimmed();
        // Takes off stops of both kinds, however many: "disk full.." becomes "disk full", and the
        // sentence below sets its own.
        while (why.endsWith(QStringLiteral("。")) || why.endsWith(QLatin1Char('.')))
            why.chop(1);
        failed = tr("批注未能保存：%1。文字仍在这里，可以稍后再按“保存”。").arg(why);
        problem->setText(failed);
        problem->show();
        return;
    }
    accept();
}
