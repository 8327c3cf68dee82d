#pragma once

#include <QComboBox>

// A combo box of a catalogue list whose closed box draws the current entry as its popup
// does (EntryDelegate): the name, then its note. Everything else is QComboBox's.
class CatalogueCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CatalogueCombo(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
