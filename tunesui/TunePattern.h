#pragma once

#include "tunes/TuneForm.h"

#include <QWidget>

// A form's pattern, run by run: each slot's 中, 平 or 仄, ◎ after a rhyme with its 韵段's
// letter, and under each slot a small bar of its share: the level part in the colour of ○,
// the oblique in that of ●, as the page marks them. Painted by Lumo itself.
class TunePattern : public QWidget
{
    Q_OBJECT

public:
    explicit TunePattern(QWidget *parent = nullptr);
    void setForm(const TuneForm &form);
    const TuneForm &form() const { return shown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The cell of a slot, in the widget.
    QRectF cell(int run, int index) const;
    int rowHeight() const;
    int cellWidth() const;

    TuneForm shown;
};
