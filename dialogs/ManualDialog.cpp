#include "dialogs/ManualDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

ManualDialog::ManualDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Manual"));
    setWindowTitle(tr("Lumo 使用说明"));
    view = new QTextBrowser(this);
    view->setObjectName(QStringLiteral("manualText"));
    // The manual's links to the engineers' documents are not compiled in: only the web's
    // and the manual's own anchors are followed.
    view->setOpenLinks(false);
    connect(view, &QTextBrowser::anchorClicked, this, &ManualDialog::follow);
    // From its resource, so that its pictures (images/...) are found beside it.
    view->setSource(QUrl(QStringLiteral("qrc") + source()), QTextDocument::MarkdownResource);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addWidget(buttons);
    // About a page of the manual, never more than the screen.
    QSize size(760, 820);
    if (parent && parent->screen())
        size = size.boundedTo(parent->screen()->availableGeometry().size() * 9 / 10);
    resize(size);
}

QString ManualDialog::source()
{
    return QStringLiteral(":/lumo/docs/manual.md");
}

void ManualDialog::follow(const QUrl &link)
{
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(link);
        return;
    }
    if (link.hasFragment() && link.path().isEmpty())
        view->scrollToAnchor(link.fragment());
}
