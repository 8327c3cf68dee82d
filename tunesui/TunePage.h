#pragma once

#include "tunes/TuneExamples.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class TunePattern;
class TuneTable;

// The tune's page (词谱, "tunePage"): on the left every tune of the table, narrowed to those
// whose names hold what the reader types; on the right the tune chosen: its names and
// counts, its forms with their counts, the chosen form's pattern with the rhymes marked and
// each slot's share as a bar, and the form's 词, the better-known first. A row of them
// asks for its 词 (poemChosen). The 词 come from TuneExamples, which runs the statement.
class TunePage : public QDialog
{
    Q_OBJECT

public:
    TunePage(const TuneTable &table, QWidget *parent = nullptr);

    // Shows a tune by any of its names; false, and nothing changes, when none is listed.
    bool showTune(const QString &name);
    QString shownTune() const;

signals:
    // The running number of the 词 of a row the reader opened.
    void poemChosen(int id);

private:
    void narrow(const QString &typed);
    void tuneChosen(int row);
    void formChosen(int row);

    const TuneTable &table;
    QLineEdit *filter;
    QListWidget *tuneList;
    QLabel *title;
    QListWidget *forms;
    TunePattern *pattern;
    QLabel *patternText;
    QTreeWidget *examples;
    int tune = -1;
    TuneExamples all;
    QList<TuneExamples::Example> found;
};
