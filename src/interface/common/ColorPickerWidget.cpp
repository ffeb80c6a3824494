/*
 * Builds the strobe palette grid, keeps the chosen button checked and turns a click into a
 * SetStrobeColor event. The buttons get their colours from the application's colour list only on
 * the first setSelected call. colorSelected maps the clicked button back to its index and goes
 * through setSelected before posting.
 */
#include "common/ColorPickerWidget.h"

#include <QGridLayout>
#include <QPushButton>

#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/RGBColor.h"

namespace {
const int kColumns = 16;
const int kButtonSide = 20;
}

ColorPickerWidget::ColorPickerWidget(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    for (int index = 0; index < kColors; ++index) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        button->setFixedSize(kButtonSide, kButtonSide);
        button->setAutoFillBackground(true);
        // The index as text, read back in colorSelected to confirm which button was clicked.
        button->setAccessibleName(QString::number(index));
        connect(button, &QPushButton::clicked, this, &ColorPickerWidget::colorSelected);
        // Placement is row-major: index 37 goes to row 2, column 5.
        grid->addWidget(button, index / kColumns, index % kColumns);
        buttons[index] = button;
    }
}

void ColorPickerWidget::setSelected(int index) {
    selected = index;
    bool known = index >= 0 && index < kColors;
    // On the first call every button is still unchecked, so only the chosen one needs checking
    // before the colours are painted.
    if (colorsPending) {
        if (known) {
            QSignalBlocker blocker(buttons[index]);
            buttons[index]->setChecked(true);
        }
        colorsPending = false;
        applyPalette();
        return;
    }
    for (int i = 0; i < kColors; ++i) {
        // Signals are blocked so the check changes emit no toggled signal.
        QSignalBlocker blocker(buttons[i]);
        buttons[i]->setChecked(known && i == index);
    }
}

void ColorPickerWidget::applyPalette() {
    auto application = T_StaticSingleton<ServiceManager>::Instance().getApplication();
    int available = application ? static_cast<int>(application->getColors().size()) : 0;
    // Missing entries are reported when the palette is applied and are painted black.
    if (available < kColors)
        T_StaticSingleton<Trace>::Instance().UserError("The strobe palette holds %d of its %d colours; the rest show black",
                                                       available, kColors);
    for (int i = 0; i < kColors; ++i) {
        int red = 0, green = 0, blue = 0;
        if (i < available) {
            const led::RGBColor& color = application->getColor(i);
            red = color.getRed();
            green = color.getGreen();
            blue = color.getBlue();
        }
        buttons[i]->setStyleSheet(QString::asprintf(
            "QPushButton {background-color: rgb(%d,%d,%d);} QPushButton:checked {background-color: rgb(%d,%d,%d);  "
            "border-style: outset;border-width: 2px;border-color: black;}",
            red, green, blue, red, green, blue));
    }
}

void ColorPickerWidget::colorSelected() {
    auto* button = qobject_cast<QPushButton*>(sender());
    int index = -1;
    for (int i = 0; i < kColors; ++i)
        if (buttons[i] == button) index = i;
    // The sender is not one of the grid buttons, as with a direct call that has no sender.
    if (index < 0) return;
    bool parsed = false;
    int named = button->accessibleName().toInt(&parsed);
    if (!parsed || named != index) return;
    // Clicking the checked button unchecks it by toggling; this call checks it again and unchecks
    // the rest.
    setSelected(index);
    T_StaticSingleton<EventBus>::Instance().postEvent(new GenericEvent<int>(SetStrobeColor, index));
}
