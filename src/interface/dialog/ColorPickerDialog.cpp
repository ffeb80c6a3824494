/*
 * Runs the palette widget as a modal dialog whose result code is the chosen colour index, or -1 on
 * Cancel, and turns that code into the strobe colour to keep. accept ends the dialog with the
 * widget's selection, and pickColor checks it against the palette size before posting it on the
 * event bus.
 */
#include "dialog/ColorPickerDialog.h"

#include "common/ColorPickerWidget.h"
#include "common/FontAdjust.h"
#include "common/ModalDialogs.h"
#include "core/EventBus.h"
#include "ui_ColorPickerDialog.h"

ColorPickerDialog::ColorPickerDialog(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::colorPicker) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ColorPickerDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ColorPickerDialog::reject);
}

ColorPickerDialog::~ColorPickerDialog() = default;

void ColorPickerDialog::setSelected(int index) { ui->widget->setSelected(index); }

// The index itself is the result code, so choosing colour 12 makes exec return 12.
void ColorPickerDialog::accept() { done(ui->widget->getSelected()); }

void ColorPickerDialog::reject() { done(-1); }

int ColorPickerDialog::pickColor(int currentIndex) {
    setSelected(currentIndex);
    int chosen = ModalDialogs::exec(this);
    EventBus& bus = T_StaticSingleton<EventBus>::Instance();
    // Cancel's -1 and any index outside the palette fall through to keeping the current colour.
    if (chosen >= 0 && chosen < ColorPickerWidget::kColors) {
        bus.postEvent(new GenericEvent<int>(SetStrobeColor, chosen));
        return chosen;
    }
    bool known = currentIndex >= 0 && currentIndex < ColorPickerWidget::kColors;
    // A current index outside the palette is neither reselected nor posted again.
    if (known && ui->widget->getSelected() != currentIndex) {
        // A click showed another colour while the dialog was open.
        setSelected(currentIndex);
        bus.postEvent(new GenericEvent<int>(SetStrobeColor, currentIndex));
    }
    return currentIndex;
}
