#include "statusbar/UndoOffer.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

UndoOffer::UndoOffer(QStatusBar *statusBar, QObject *parent, const QString &buttonName)
    : QObject(parent), bar(statusBar)
{
    box = new QWidget(bar);
    box->setObjectName(QStringLiteral("undoOffer"));
    // Read-only text, not a label: the bar's labels are its three counts.
    label = new QLineEdit(box);
    label->setObjectName(QStringLiteral("undoText"));
    label->setReadOnly(true);
    label->setFrame(false);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette plain = label->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    label->setPalette(plain);
    undoButton = new QPushButton(tr("撤销"), box);
    undoButton->setObjectName(buttonName);
    undoButton->setFlat(true);
    // A link right after the text, not a button of the style's width.
    undoButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0 4px; color: palette(link); "
                       "text-decoration: underline; }"));
    undoButton->setCursor(Qt::PointingHandCursor);
    // Not in the way of Enter in the search field or a list.
    undoButton->setAutoDefault(false);
    undoButton->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label);
    layout->addWidget(undoButton);
    // The button right after the text, whatever room the bar gives.
    layout->addStretch(1);
    if (bar)
        bar->addWidget(box, 0);
    box->hide();
    expiry.setSingleShot(true);
    connect(&expiry, &QTimer::timeout, this, &UndoOffer::withdraw);
    connect(undoButton, &QPushButton::clicked, this, &UndoOffer::take);
}

UndoOffer::~UndoOffer()
{
    // Without a bar the box has no parent to delete it.
    if (!bar)
        delete box;
}

void UndoOffer::offer(const QString &text, std::function<void()> undoIt)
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

void UndoOffer::withdraw()
{
    expiry.stop();
    undo = nullptr;
    box->hide();
}

bool UndoOffer::isOffered() const
{
    return bool(undo);
}

void UndoOffer::take()
{
    const std::function<void()> run = undo;
    withdraw();
    if (run)
        run();
}
