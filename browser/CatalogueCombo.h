#pragma once

#include <QComboBox>

// A combo box of a catalogue list whose closed box draws the current entry as its popup
// does (EntryDelegate): the name, then its note. Everything else is QComboBox's.
class CatalogueCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CatalogueCombo(QWidget *parent = nullptr);

    // A short list (the dynasties) opens as wide as its widest entry with its note; a
    // long one as wide as the box, as measuring 9,000 entries would take too long.
    void showPopup() override;
    static constexpr int measuredEntries = 64;

protected:
    void paintEvent(QPaintEvent *event) override;
};
