/*
 * Maps one control onto a deck's bank tabs: a bank button selects its bank, a set control picks a
 * bank from its value, and the previous and next controls step through the tabs. A tab widget is
 * optional, and without one setBank and step do nothing.
 */
#include "common/TabControlMappingOverlay.h"

#include <QMouseEvent>
#include <QTabWidget>

#include "core/EventBus.h"

namespace {
// Stepping fires on a rising edge: values 0 then 130 step once; a further 200 does not step until
// a value of 127 or less comes first.
const int kRiseAt = 128;
const int kLowUntil = 127;
// A set control names bank n with the values 4n to 4n + 3.
const double kValueToBank = 0.25;
}  // namespace

TabControlMappingOverlay::TabControlMappingOverlay(ControlMappableComponent component, bool forward,
                                                   QWidget* control, int bankIndex, QTabWidget* tabWidget)
    : ControlMappingOverlay(component, control), tabWidget(tabWidget), forward(forward), bankIndex(bankIndex) {}

ControlMappingIdGroup TabControlMappingOverlay::getControlMappingIdGroup() const {
    ControlMappableComponent component = getComponent();
    return ControlMappingIdGroup(bankIndex, component == CMC_DECK_A_TABS ? DECK_A : DECK_B, component);
}

void TabControlMappingOverlay::setBank(int index) {
    if (tabWidget) tabWidget->setCurrentIndex(index);
}

void TabControlMappingOverlay::step() {
    // Without tabs there is nothing to step through.
    if (!tabWidget || tabWidget->count() == 0) return;
    const int count = tabWidget->count();
    // Adding count keeps the sum non-negative: stepping back from tab 0 of 5 gives (0 + 5 − 1) % 5
    // = 4.
    tabWidget->setCurrentIndex((tabWidget->currentIndex() + count + (forward ? 1 : -1)) % count);
}

void TabControlMappingOverlay::setControlValue(int value, bool) {
    ControlMappableComponent component = getComponent();
    if (component == CMC_DECK_A_SET || component == CMC_DECK_B_SET) {
        // Value 9 gives bank 2, which is tab index 1; values 0 to 3 give bank 0 and change
        // nothing.
        int bank = static_cast<int>(value * kValueToBank);
        if (bank > 0) setBank(bank - 1);
        return;
    }
    if (value >= kRiseAt && lastValue <= kLowUntil) step();
    lastValue = value;
}

void TabControlMappingOverlay::triggerControl(bool pressed, bool) {
    // A bank overlay selects its bank on both press and release; the others step only on a press.
    if (bankIndex >= 0)
        setBank(bankIndex);
    else if (pressed)
        step();
}

void TabControlMappingOverlay::mousePressEvent(QMouseEvent* event) {
    // Posts which bank was clicked for mapping before the base class handles the press.
    T_StaticSingleton<EventBus>::Instance().postEvent(
        new GenericPairEvent<ControlMappableComponent, int>(SelectBankTabForMapping, getComponent(), bankIndex));
    ControlMappingOverlay::mousePressEvent(event);
}
