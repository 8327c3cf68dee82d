#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;

// The small editor of the reader's own note on one poem (批注): plain text of any length.
// 保存 hands the text to `save`, which writes it; a write that fails keeps the editor open
// with the text as typed and says why, so that nothing typed is lost.
class NoteEditor : public QDialog
{
    Q_OBJECT

public:
    // Writes the text; false, with why in the second argument, when it was not saved.
    using Save = std::function<bool(const QString &text, QString *reason)>;

    NoteEditor(const QString &poem, const QString &note, Save save, QWidget *parent = nullptr);

    QString text() const;
    // Why the last save failed, as shown; empty while none has.
    QString failure() const;

public slots:
    // 保存: closes the editor once the note is written.
    void save();

private:
    Save write;
    QPlainTextEdit *edit;
    QLabel *problem;
    QString failed;
};
