#pragma once

#include "print/HandoutOptions.h"

#include <QDialog>

class QCheckBox;

// What a handout holds, asked before the printer's dialog (打印) or the save dialog (导出为
// PDF): the poem with its title and poet always; the tone marks as on screen or off; the
// notes' sections; the biography; 一页; the search's marks. It opens with the choices
// made last and gives them back as HandoutOptions; one more option is one more box here.
class HandoutDialog : public QDialog
{
    Q_OBJECT

public:
    HandoutDialog(const HandoutOptions &options, const QString &caption, QWidget *parent);

    HandoutOptions options() const;

    // Asks; true and `options` the reader's choice when accepted, else `options` as it was.
    static bool ask(HandoutOptions &options, const QString &caption, QWidget *parent);

private:
    QCheckBox *box(const QString &objectName, const QString &text, bool checked);

    QCheckBox *toneMarks;
    QCheckBox *pinyin;
    QCheckBox *readerNote;
    QCheckBox *explanation;
    QCheckBox *annotations;
    QCheckBox *anthologies;
    QCheckBox *tags;
    QCheckBox *biography;
    QCheckBox *onePage;
    QCheckBox *searchMarks;
};
