#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

class QTreeWidget;

// 阅读记录: the reading history as a list, newest first, with the date and time, the title
// and the poet of each entry. Enter (or a double click) opens the entry's poem: the dialog
// closes with chosenId() set, and the window shows it as history navigation does.
class HistoryDialog : public QDialog
{
    Q_OBJECT

public:
    struct Row
    {
        int id = -1;
        QDateTime time;
        // As the window shows them (the display script).
        QString title;
        QString poet;
    };

    explicit HistoryDialog(const QList<Row> &rows, QWidget *parent = nullptr);

    // The entry opened; -1 when none was.
    int chosenId() const { return chosen; }
    QTreeWidget *list() const { return view; }

private:
    void open(int row);

    QTreeWidget *view;
    int chosen = -1;
};
