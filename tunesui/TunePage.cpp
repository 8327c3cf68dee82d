/*
 * Builds the dialog and passes a choice down from list to list. Choosing a tune sets the title,
 * fetches its 词 and fills the forms; choosing a form sets the pattern and lists those of the
 * fetched 词 that have it. Rows of the tune list are the table's indexes and rows of the form list
 * are the tune's form indexes, so neither list may be sorted or lose single rows.
 */
#include "tunesui/TunePage.h"

#include "tunes/TuneTable.h"
#include "tunesui/TunePattern.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The names a tune is found by, for the filter.
constexpr int namesRole = Qt::UserRole + 1;

QString runsText(const TuneForm &form)
{
    QStringList runs;
    for (int r : form.runs)
        runs << QString::number(r);
    return runs.join(QLatin1Char(','));
}

} // namespace

// No tune is chosen here, so no statement runs until one is. The table is held by reference, here
// and in the examples, and must outlive the page.
TunePage::TunePage(const TuneTable &tunes, QWidget *parent)
    : QDialog(parent), table(tunes), filter(new QLineEdit(this)), tuneList(new QListWidget(this)),
      title(new QLabel(this)), forms(new QListWidget(this)), pattern(new TunePattern(this)),
      patternText(new QLabel(this)), examples(new QTreeWidget(this)), all(tunes)
{
    setObjectName(QStringLiteral("tunePage"));
    setWindowTitle(tr("词谱"));
    filter->setObjectName(QStringLiteral("tuneFilter"));
    filter->setPlaceholderText(tr("输入调名，如 菩萨蛮"));
    filter->setClearButtonEnabled(true);
    tuneList->setObjectName(QStringLiteral("tuneList"));
    for (const Tune &t : table.tunes()) {
        auto *item = new QListWidgetItem(tr("%1（%2首）").arg(t.name).arg(t.count), tuneList);
        item->setData(namesRole, QStringList{t.name} + t.otherNames);
    }
    title->setObjectName(QStringLiteral("tuneTitle"));
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    forms->setObjectName(QStringLiteral("tuneForms"));
    forms->setMaximumHeight(fontMetrics().height() * 6);
    patternText->setObjectName(QStringLiteral("tunePatternText"));
    patternText->setWordWrap(true);
    patternText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    examples->setObjectName(QStringLiteral("tuneExamples"));
    examples->setHeaderLabels({tr("作者"), tr("题目"), tr("首句")});
    examples->setRootIsDecorated(false);
    examples->header()->setStretchLastSection(true);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(filter);
    leftLayout->addWidget(tuneList);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(title);
    rightLayout->addWidget(forms);
    auto *patternArea = new QScrollArea(this);
    patternArea->setWidget(pattern);
    patternArea->setWidgetResizable(true);
    rightLayout->addWidget(patternArea, 2);
    rightLayout->addWidget(patternText);
    rightLayout->addWidget(examples, 3);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    // The left side keeps stretch 0, so extra width goes to the right.
    split->setStretchFactor(1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(split);
    resize(900, 640);

    connect(filter, &QLineEdit::textChanged, this, &TunePage::narrow);
    connect(tuneList, &QListWidget::currentRowChanged, this, &TunePage::tuneChosen);
    connect(forms, &QListWidget::currentRowChanged, this, &TunePage::formChosen);
    // formChosen puts the id in column 0, so that column is read whichever one was activated.
    connect(examples, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        emit poemChosen(item->data(0, Qt::UserRole).toInt());
    });
}

bool TunePage::showTune(const QString &name)
{
    const int i = table.indexOf(name);
    if (i < 0)
        return false;
    // The tune chosen stays in the list, whatever was typed.
    if (tuneList->item(i)->isHidden())
        filter->clear();
    // Setting the row reaches tuneChosen through the signal. When the row is current already no
    // signal comes, and the page goes on showing that tune.
    tuneList->setCurrentRow(i);
    return true;
}

QString TunePage::shownTune() const
{
    return tune < 0 ? QString() : table.tunes().at(tune).name;
}

void TunePage::narrow(const QString &typed)
{
    const QString t = typed.trimmed();
    for (int i = 0; i < tuneList->count(); ++i) {
        QListWidgetItem *item = tuneList->item(i);
        // An empty text shows each row; otherwise one name that holds the text is enough, so 江南
        // finds 忆江南. Rows are hidden, not removed, to keep row and table index equal.
        bool shown = t.isEmpty();
        for (const QString &n : item->data(namesRole).toStringList())
            shown = shown || n.contains(t);
        item->setHidden(!shown);
    }
}

void TunePage::tuneChosen(int row)
{
    // The row is -1 when the list has no current item. A tune already shown isn't built again.
    if (row < 0 || row >= table.tunes().size() || row == tune)
        return;
    tune = row;
    const Tune &t = table.tunes().at(row);
    QStringList lines{tr("%1 · 本调%2首").arg(t.name).arg(t.count)};
    if (!t.otherNames.isEmpty())
        lines << tr("又名：%1").arg(t.otherNames.join(QStringLiteral("、")));
    if (!t.sameShape.isEmpty()) {
        QStringList named;
        for (const QString &n : t.sameShape)
            named << QStringLiteral("《%1》").arg(n);
        lines << tr("句式同%1").arg(named.join(QStringLiteral("、")));
    }
    title->setText(lines.join(QLatin1Char('\n')));
    // Kept for the tune, so that a change of form only filters it. It must be set before
    // formChosen reads it.
    found = all.of(row);
    // Without the blocker, clearing the list and setting its row could call formChosen as well. It
    // is called once by hand at the end, when tune, found and the rows are in place.
    const QSignalBlocker quiet(forms);
    forms->clear();
    for (int f = 0; f < t.forms.size(); ++f) {
        const TuneForm &form = t.forms.at(f);
        forms->addItem(tr("%1 · %2首 · %3 · %4")
                           .arg(Tune::formName(f))
                           .arg(form.count)
                           .arg(form.rhymeClass, runsText(form)));
    }
    forms->setCurrentRow(0);
    formChosen(0);
}

void TunePage::formChosen(int row)
{
    if (tune < 0 || row < 0 || row >= table.tunes().at(tune).forms.size())
        return;
    const TuneForm &form = table.tunes().at(tune).forms.at(row);
    pattern->setForm(form);
    patternText->setText(form.pattern());
    examples->clear();
    for (const TuneExamples::Example &e : std::as_const(found)) {
        // A 词 with form -1 has the runs of none of the tune's forms and so appears under none.
        if (e.form != row)
            continue;
        auto *item = new QTreeWidgetItem(examples, {e.poet, e.title, e.firstLine});
        item->setData(0, Qt::UserRole, e.id);
    }
}
