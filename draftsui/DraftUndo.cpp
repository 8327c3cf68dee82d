#include "draftsui/DraftUndo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

DraftUndo::DraftUndo(QStatusBar *statusBar, QObject *parent) : QObject(parent), bar(statusBar)
{
    box = new QWidget(bar);
    box->setObjectName(QStringLiteral("draftUndo"));
    // Read-only text, not a label: a window's labels in its status bar are its own.
    label = new QLineEdit(box);
    label->setObjectName(QStringLiteral("draftUndoText"));
    label->setReadOnly(true);
    label->setFrame(false);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette plain = label->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    label->setPalette(plain);
    undoButton = new QPushButton(tr("撤销"), box);
    undoButton->setObjectName(QStringLiteral("undoDraftDelete"));
    undoButton->setFlat(true);
    // A link right after the text, not a button of the style's width.
    undoButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0 4px; color: palette(link); "
                       "text-decoration: underline; }"));
    undoButton->setCursor(Qt::PointingHandCursor);
    undoButton->setAutoDefault(false);
    // The focus stays in the desk's text.
    undoButton->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label);
    layout->addWidget(undoButton);
    layout->addStretch(1);
    if (bar)
        bar->addWidget(box, 0);
    box->hide();
    expiry.setSingleShot(true);
    connect(&expiry, &QTimer::timeout, this, &DraftUndo::withdraw);
    connect(undoButton, &QPushButton::clicked, this, &DraftUndo::take);
}

DraftUndo::~DraftUndo()
{
    // Without a bar the box has no parent to delete it.
    if (!bar)
        delete box;
}

void DraftUndo::offer(const QString &text, std::function<void()> undoIt)
{
    undo = std::move(undoIt);
    label->setText(text + QStringLiteral(" ·"));
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text())
                         + 2 * label->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    if (bar) {
        // A message would cover the offer.
        bar->clearMessage();
        box->show();
    }
    expiry.start(offerTime);
}

void DraftUndo::withdraw()
{
    expiry.stop();
    undo = nullptr;
    box->hide();
}

bool DraftUndo::isOffered() const
{
    return bool(undo);
}

void DraftUndo::take()
{
    const std::function<void()> run = undo;
    withdraw();
    if (run)
        run();
}
