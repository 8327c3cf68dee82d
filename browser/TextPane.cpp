#include "browser/TextPane.h"

#include <QImage>
#include <QTextDocument>

TextPane::TextPane(QWidget *parent) : QTextEdit(parent)
{
    // A scroll bar that comes and goes with the text's length would make every long
    // biography or poem be laid out twice, once at each width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The answer must be an empty value, not no value: for no value the document opens a
// local file of that name itself, and the image layout then tries the name as a path.
QVariant TextPane::loadResource(int type, const QUrl &)
{
    switch (type) {
    case QTextDocument::ImageResource: {
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    case QTextDocument::StyleSheetResource:
        return QString(QLatin1String(""));
    default:
        return QByteArray("");
    }
}
