/*
 * Dialog that picks where a device is split. The spin box's changes are stored as the split
 * position, and an event filter on the box turns Ok off whenever the field holds no usable number.
 */
#include "mapping/SplitDeviceDialog.h"

#include <QPushButton>

#include "ui_splitDeviceDialog.h"

// Starts at the middle. For example, 9 pixels gives 4, within the range 1 to 8.
SplitDeviceDialog::SplitDeviceDialog(int pixelCount, QWidget* parent)
    : QDialog(parent), form(new Ui::SplitDeviceDialog), splitPosition(pixelCount / 2) {
    form->setupUi(this);
    form->spinBoxSplitPosition->setRange(1, pixelCount - 1);
    form->spinBoxSplitPosition->setValue(splitPosition);
    // Only valueChanged stores a position, so splitPosition keeps its start value until the box
    // changes.
    connect(form->spinBoxSplitPosition, &QSpinBox::valueChanged, this, &SplitDeviceDialog::valueChanged);
    form->spinBoxSplitPosition->installEventFilter(this);
}

SplitDeviceDialog::~SplitDeviceDialog() { form->spinBoxSplitPosition->removeEventFilter(this); }

void SplitDeviceDialog::setOkEnabled(bool enabled) {
    if (QPushButton* ok = form->buttonBox->button(QDialogButtonBox::Ok)) ok->setEnabled(enabled);
}

void SplitDeviceDialog::valueChanged(int value) {
    setOkEnabled(true);
    splitPosition = value;
}

void SplitDeviceDialog::accept() { QDialog::accept(); }

// Ok stays off while the field holds no position, until a new value arrives.
bool SplitDeviceDialog::eventFilter(QObject* watched, QEvent* event) {
    // The filtering flag stops the filter from running again on the events that setValue and clear
    // raise below.
    if (watched == form->spinBoxSplitPosition && !filtering) {
        // Emptying the field sends the spin box events of its own.
        filtering = true;
        QSpinBox* box = form->spinBoxSplitPosition;
        bool number = false;
        const QString text = box->text();
        const int value = text.toInt(&number);
        if (!text.isEmpty() && number && value != 0) {
            setOkEnabled(true);
        } else {
            // Setting 1 first leaves the box at its lowest position behind the empty text. If the
            // value changes, valueChanged also sets splitPosition to 1 and turns Ok on, and the
            // next line turns it off again.
            box->setValue(1);
            box->clear();
            setOkEnabled(false);
        }
        filtering = false;
    }
    return QDialog::eventFilter(watched, event);
}
