/*
 * Sizes the popup's list just before it opens, and paints the closed box with the text
 * EntryDelegate gives for the current entry.
 */
#include "browser/CatalogueCombo.h"

#include "browser/EntryDelegate.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

CatalogueCombo::CatalogueCombo(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new EntryDelegate(this));
}

void CatalogueCombo::showPopup()
{
    if (count() <= measuredEntries) {
        QAbstractItemView *list = view();
        const int margins = list->frameWidth() * 2 + list->verticalScrollBar()->sizeHint().width();
        // As wide as its entries, but never wider than the window it opens in, with the
        // popup's own frame around the list.
        const auto *container = qobject_cast<const QFrame *>(list->parentWidget());
        const int frame = container ? 2 * container->frameWidth() : 0;
        // With 300 pixels of entries, 20 of margins and a frame of 1 on each side, a window of 310
        // gives min(320, 308) = 308.
        list->setMinimumWidth(
            std::min(list->sizeHintForColumn(0) + margins, window()->width() - frame));
    }
    QComboBox::showPopup();
}

void CatalogueCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With no current entry the text stays as initStyleOption() set it, and no invalid index
    // reaches the delegate.
    if (currentIndex() >= 0)
        option.currentText = EntryDelegate::shownText(
            model()->index(currentIndex(), modelColumn(), rootModelIndex()));
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
