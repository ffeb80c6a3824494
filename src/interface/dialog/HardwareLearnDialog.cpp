/*
 * Base of the learn dialogs. Building one announces learn mode on, and finish or the destructor
 * announce it off. Presses of the one subscribed signal go to checkPress only while learning. The
 * announced flag keeps the off announcement from being posted twice.
 */
#include "dialog/HardwareLearnDialog.h"

#include "core/EventBus.h"

HardwareLearnDialog::HardwareLearnDialog(QWidget* parent, Signal pressSignal, Signal learnModeSignal)
    : QDialog(parent, Qt::WindowTitleHint), pressSignal(pressSignal), learnModeSignal(learnModeSignal) {
    registerControlMappingMetaTypes();
    connect(this, &HardwareLearnDialog::callCheckPress, this, &HardwareLearnDialog::checkPress);
    announce(true);
}

HardwareLearnDialog::~HardwareLearnDialog() {
    // A dialog that went away without closing must not leave the decks deaf.
    if (announced) announce(false);
}

void HardwareLearnDialog::announce(bool on) {
    announced = on;
    T_StaticSingleton<EventBus>::Instance().postEvent(new GenericIdEvent<bool>(learnModeSignal, 0, on));
}

Signal* HardwareLearnDialog::getSubscribedSignals() {
    subscribedSignalsCount = 1;
    return &pressSignal;
}

void HardwareLearnDialog::receiveEvent(std::shared_ptr<Event> event) {
    // Presses outside learning are dropped here; checkPress is reached through a signal.
    if (event && event->getSignal() == pressSignal && learning.load()) emit callCheckPress(event);
}

void HardwareLearnDialog::finish(int result) {
    QDialog::done(result);
    announce(false);
}
