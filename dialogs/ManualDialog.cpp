#include "dialogs/ManualDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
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
    fitPictures();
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

void ManualDialog::fitPictures()
{
    // The screenshots are 1600 pixels wide: shown at the page's width, the text beside them
    // needs no scrolling sideways.
    constexpr int widest = 680;
    QTextCursor cursor(view->document());
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            const QVariant data =
                view->document()->resource(QTextDocument::ImageResource, QUrl(image.name()));
            QImage picture;
            if (data.typeId() == QMetaType::QByteArray)
                picture = QImage::fromData(data.toByteArray());
            else if (data.typeId() == QMetaType::QPixmap)
                picture = data.value<QPixmap>().toImage();
            else
                picture = data.value<QImage>();
            if (picture.isNull() || picture.width() <= widest)
                continue;
            image.setWidth(widest);
            image.setHeight(double(picture.height()) * widest / picture.width());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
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
