#pragma once

#include <QDialog>
#include <QFont>

// The legend of the tone marks ("toneLegend"): each mark as the page draws it, with what
// it means, and where the marks come from. Not modal: it can stay open beside the poem.
class ToneLegend : public QDialog
{
    Q_OBJECT

public:
    // The marks are drawn in `font`'s family, as the page draws them.
    explicit ToneLegend(const QFont &font, QWidget *parent = nullptr);
};
