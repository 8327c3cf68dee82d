/*
 * Builds the tone-mark legend once, in the constructor. A grid row is made for each kind that
 * ToneMarkStyle lists: its mark painted into a pixmap on the left, its meaning on the right.
 * Marks, names and meanings all come from ToneMarkStyle, so a kind added there gets its row here
 * without a change.
 */
#include "dialogs/ToneLegend.h"

#include "page/ToneMarkStyle.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

ToneLegend::ToneLegend(const QFont &font, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("toneLegend"));
    setWindowTitle(tr("Lumo Qt版"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(tr("平仄图例"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // The square follows the heading's text height plus 4, but is at least 16: a height of 20
    // gives 24, a height of 10 gives 16.
    const int side = std::max(16, QFontMetrics(heading->font()).height() + 4);
    const qreal ratio = devicePixelRatioF();
    int row = 0;
    for (const ToneMarkStyle::Kind kind : ToneMarkStyle::kinds()) {
        // The mark as the page draws it, from the same painting.
        QPixmap picture(QSize(side, side) * ratio);
        // With a ratio of 2 and a side of 24 the pixmap has 48 by 48 pixels, yet the painter still
        // works in 0 to 24.
        picture.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined until it is filled.
        picture.fill(Qt::transparent);
        {
            // The block ends the painter before the label takes the pixmap.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(font);
            ToneMarkStyle::paint(painter, kind, QRectF(0, 0, side, side));
        }
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("toneLegendMark"));
        mark->setPixmap(picture);
        mark->setAccessibleName(ToneMarkStyle::glyph(kind));
        auto *meaning = new QLabel(ToneMarkStyle::meaning(kind), this);
        meaning->setObjectName(QStringLiteral("toneLegendMeaning"));
        grid->addWidget(mark, row, 0);
        grid->addWidget(meaning, row, 1);
        ++row;
    }
    layout->addLayout(grid);

    auto *about = new QLabel(
        tr("每字之下标其声调：依《廣韻》读音，两读之字不作猜测；只用于某词的读音只在该词中取，"
           "《廣韻》写作他形的字依其字形。无读音之字，诗库所附平仄谱（注释中的“平仄：…”）与诗句"
           "逐字对齐时依此谱。停在字上可见其读音及声调所据。诗的韵脚依平水韵；词的韵脚依戈载《词林正韵》，"
           "并与本调词谱（由诗库中同调之词统计而得）相校，诗页下方一行说明是否合谱；曲牌不标韵脚。"),
        this);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}
