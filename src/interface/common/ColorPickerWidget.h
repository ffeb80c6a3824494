#pragma once

#include <QWidget>

class QPushButton;

// The 256 colours of the strobe palette as a 16 by 16 grid of buttons, one of
// them checked. A click makes the strobe take that colour at once.
class ColorPickerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColors = 256;

    explicit ColorPickerWidget(QWidget* parent = nullptr);

    // Checks button index (none for an index outside 0..255). The first call
    // colours the buttons from the palette.
    void setSelected(int index);
    int getSelected() const { return selected; }

public slots:
    void colorSelected();

private:
    void applyPalette();

    QPushButton* buttons[kColors] = {};
    int selected = -1;
    bool colorsPending = true;
};
