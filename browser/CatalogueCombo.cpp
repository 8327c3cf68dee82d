#include "browser/CatalogueCombo.h"

#include "browser/EntryDelegate.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

CatalogueCombo::CatalogueCombo(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new EntryDelegate(this));
}

void CatalogueCombo::showPopup()
{
    if (count() <= measuredEntries) {
        QAbstractItemView *list = view();
        const int margins = list->frameWidth() * 2 + list->verticalScrollBar()->sizeHint().width();
        list->setMinimumWidth(list->sizeHintForColumn(0) + margins);
    }
    QComboBox::showPopup();
}

void CatalogueCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() >= 0)
        option.currentText = EntryDelegate::shownText(
            model()->index(currentIndex(), modelColumn(), rootModelIndex()));
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
