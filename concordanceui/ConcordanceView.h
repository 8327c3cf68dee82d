#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class Concordance;
class CountsModel;
class DisplayScript;
class KwicModel;
class QComboBox;
class QLabel;
class QProgressBar;
class QSortFilterProxyModel;
class QTableView;
class QTimer;

// The concordance of a search: its counts by dynasty and poet with bars ("counts"), the
// rows in context ("kwic"), the position in the clause ("position") and the order
// ("order"), and the ways out: copy the selected rows, save the rows or the counts as CSV.
// It shows and forwards; the logic is Concordance's, the saving ExportController's.
class ConcordanceView : public QWidget
{
    Q_OBJECT

public:
    ConcordanceView(const DisplayScript *script, QWidget *parent = nullptr);
    ~ConcordanceView() override;

    // The concordance of a search's words (the first word's occurrences); false when it
    // cannot be read (the heading says why).
    bool showWords(const QStringList &words, const QString &query);
    QStringList words() const { return searched; }
    // Whether what is shown lacks a part the server did not answer: counted again, the
    // heading saying so meanwhile, a few seconds apart until the server answers.
    bool incomplete() const;
    static constexpr int retryMs = 3000;

    Concordance *concordance() const { return logic.get(); }
    QTableView *countsView() const { return countsTable; }
    QTableView *kwicView() const { return kwicTable; }

    // The selected rows, one a line, the parts separated by tabs.
    QString selectedText() const;
    void copySelected();

signals:
    // A row was activated: the poem, the word, and which of its places to mark.
    void poemChosen(int id, const QString &word, int occurrence);
    // 保存用例… or 保存统计… was pressed.
    void saveRowsAsked();
    void saveCountsAsked();

private:
    void showHeading();
    void rowsChanged();
    void work();
    void narrowTo(const QModelIndex &index);

    const DisplayScript *script;
    std::unique_ptr<Concordance> logic;
    QStringList searched;
    QString typed;
    QLabel *heading;
    QComboBox *position;
    QComboBox *order;
    QProgressBar *progress;
    QTableView *countsTable;
    QTableView *kwicTable;
    CountsModel *counts;
    QSortFilterProxyModel *sortedCounts;
    KwicModel *kwic;
    QTimer *steps;
    QTimer *retry;
    int narrowedRow = -1;
};
