/*
 * Shows one check box for each handout option and turns the boxes back into a HandoutOptions. The
 * constructor sets the boxes from the options passed in, options() reads them, and ask() runs the
 * dialog modally and copies the result out only on acceptance. An option therefore has to appear
 * in both the constructor and options() to survive a round trip.
 */
#include "browser/HandoutDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HandoutDialog::HandoutDialog(const HandoutOptions &o, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("handoutDialog"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("讲义总有诗的标题、作者与诗文。另外包括："), this));

    auto *page = new QGroupBox(tr("诗页"), this);
    auto *pageLayout = new QVBoxLayout(page);
    toneMarks = box(QStringLiteral("toneMarks"), tr("平仄标注（与屏幕上相同）"), o.toneMarks);
    pageLayout->addWidget(toneMarks);
    pinyin = box(QStringLiteral("pinyin"), tr("拼音（与屏幕上相同）"), o.pinyin);
    pageLayout->addWidget(pinyin);
    searchMarks = box(QStringLiteral("searchMarks"), tr("搜索词的底色"), o.searchMarks);
    pageLayout->addWidget(searchMarks);
    layout->addWidget(page);

    auto *notes = new QGroupBox(tr("注释"), this);
    auto *notesLayout = new QVBoxLayout(notes);
    explanation = box(QStringLiteral("explanation"), tr("题解"), o.explanation);
    annotations = box(QStringLiteral("annotations"), tr("注释"), o.annotations);
    anthologies = box(QStringLiteral("anthologies"), tr("选本（及选本文字）"), o.anthologies);
    tags = box(QStringLiteral("tags"), tr("标签"), o.tags);
    // These four are made first and added together; readerNote follows them, so it stands last in
    // the group.
    for (QCheckBox *b : {explanation, annotations, anthologies, tags})
        notesLayout->addWidget(b);
    readerNote = box(QStringLiteral("readerNote"), tr("我的批注"), o.readerNote);
    notesLayout->addWidget(readerNote);
    layout->addWidget(notes);

    biography = box(QStringLiteral("biography"), tr("作者简介"), o.biography);
    layout->addWidget(biography);
    onePage = box(QStringLiteral("onePage"), tr("一页：缩小字号排在一页上（不小于原大的 70%）"),
                  o.onePage);
    layout->addWidget(onePage);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    // These set the result of exec(), which ask() tests; Cancel and Escape both end as rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox *HandoutDialog::box(const QString &objectName, const QString &text, bool checked)
{
    // The dialog is the parent at first. Adding the box to a group's layout hands it to that
    // group, so Qt deletes it with the dialog either way.
    auto *b = new QCheckBox(text, this);
    b->setObjectName(objectName);
    b->setChecked(checked);
    return b;
}

HandoutOptions HandoutDialog::options() const
{
    // Starts from the defaults, not from the options the dialog opened with: a field without a
    // line here would come back as its default and lose the caller's value.
    HandoutOptions o;
    o.toneMarks = toneMarks->isChecked();
    o.pinyin = pinyin->isChecked();
    o.explanation = explanation->isChecked();
    o.annotations = annotations->isChecked();
    o.anthologies = anthologies->isChecked();
    o.tags = tags->isChecked();
    o.readerNote = readerNote->isChecked();
    o.biography = biography->isChecked();
    o.onePage = onePage->isChecked();
    o.searchMarks = searchMarks->isChecked();
    return o;
}

bool HandoutDialog::ask(HandoutOptions &options, const QString &caption, QWidget *parent)
{
    HandoutDialog dialog(options, caption, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Read while the dialog still exists, since the boxes go with it on return. On rejection the
    // caller's options are not touched.
    options = dialog.options();
    return true;
}
