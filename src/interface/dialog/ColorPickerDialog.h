#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class colorPicker;
}

// Chooses the stroboscope colour among the 256 of the palette. Run, it
// returns the chosen index, or -1 when cancelled.
class ColorPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ColorPickerDialog(QWidget* parent);
    ~ColorPickerDialog() override;

    void setSelected(int index);

    // Runs the dialog from the current colour and returns the colour to keep:
    // the chosen one (posted as SetStrobeColor), or after Cancel the current
    // one, which is posted again only when a click changed the strobe meanwhile.
    int pickColor(int currentIndex);

public slots:
    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui::colorPicker> ui;
};
