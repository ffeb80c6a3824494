/*
 * Registers the shared event pointers and mapping enums with Qt's meta-type system, so queued
 * signals can carry them under the names the signals use.
 */
#include "common/ControlMappingMetaTypes.h"

void registerControlMappingMetaTypes() {
    // A function-local static is initialised once, on the first call, so later calls skip the
    // registrations.
    static const bool registered = [] {
        qRegisterMetaType<std::shared_ptr<Event>>("std::shared_ptr<Event>");
        qRegisterMetaType<ControlMappableComponent>("ControlMappableComponent");
        qRegisterMetaType<ControlMappingMode>("ControlMappingMode");
        qRegisterMetaType<std::shared_ptr<MidiEvent>>("std::shared_ptr<MidiEvent>");
        qRegisterMetaType<std::shared_ptr<DmxEvent>>("std::shared_ptr<DmxEvent>");
        qRegisterMetaType<std::shared_ptr<ControlMappingEvent>>("std::shared_ptr<ControlMappingEvent>");
        qRegisterMetaType<std::shared_ptr<DeckCellControlMappingEvent>>("std::shared_ptr<DeckCellControlMappingEvent>");
        qRegisterMetaType<std::shared_ptr<TabChangeEvent>>("std::shared_ptr<TabChangeEvent>");
        qRegisterMetaType<std::shared_ptr<ControlEvent>>("std::shared_ptr<ControlEvent>");
        return true;
    }();
    (void)registered;
}
