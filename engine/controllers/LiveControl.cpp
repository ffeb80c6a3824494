/*
 * Implements the shared live-control helpers: hardware cell feedback, MIDI-feedback resets, saving
 * the project, and building mapping events from a deck group or from the component range. Each
 * helper looks its service up first and does nothing when the service is missing. mappedEntries
 * and componentEntries copy assignments into a fresh event for the caller to post.
 * controlMappingModeOf reads a mode from either of two payload types.
 */
#include "controllers/LiveControl.h"

#include <algorithm>

#include "model/Application.h"
#include "model/ControlMappingEvent.h"
#include "model/DeckCellControlMappingEvent.h"
#include "services/HardwareEventsServiceWrapper.h"
#include "services/PersistanceService.h"

namespace LiveControl {

void updateCellState(DeckID deck, int cell, CellState state, CellPlayState playState, CellContent content) {
    // Cells outside 0..35 are dropped before the service is asked. For example, cell 36 returns
    // here, while cell 35 is passed on as short 35.
    if (cell < 0 || cell > 35) return;
    if (auto events = services().getHardwareEventsService())
        events->updateCellState(deck, static_cast<short>(cell), state, playState, content, ContentTypeUndefined);
}

void clearMidiFeedback() {
    if (auto events = services().getHardwareEventsService()) events->clearMidiFeedback();
}

void initMidiFeedback(int bankA, int bankB) {
    if (auto events = services().getHardwareEventsService()) events->initMidiFeedback(bankA, bankB);
}

void persistCurrentProject() {
    if (auto persistence = services().getPersistanceService()) persistence->persistsCurrentProject();
}

std::shared_ptr<DeckCellControlMappingEvent> mappedEntries(Signal signal, DeckID deck,
                                                           const ControlMappingsGroup& group) {
    auto event = std::make_shared<DeckCellControlMappingEvent>(signal, deck);
    for (int index = 0; index < group.getSize(); ++index) {
        const ControlMapping& mapping = group.getControlMapping(static_cast<unsigned short>(index));
        // Only mapped entries are copied, each under its own index in the group, so gaps stay
        // gaps. With entries 0 and 2 mapped in a group of 4, the event holds indexes 0 and 2.
        if (mapping.mapped()) event->addDeckCellControlMapping(static_cast<unsigned int>(index), mapping);
    }
    return event;
}

bool isListedComponent(const Application& application, int component) {
    // The range test runs before the ignore list is searched. Inside the range, a component is
    // listed only when the application's performance ignore list does not hold it.
    if (component < CMC_DECK_A_STOP || component > CMC_DECK_B_ACTIVATE) return false;
    const std::vector<int>& ignored = application.getPerformanceIgnoreList();
    return std::find(ignored.begin(), ignored.end(), component) == ignored.end();
}

std::shared_ptr<ControlMappingEvent> componentEntries(const Application& application,
                                                     ControlMappableComponentMappings& mappings) {
    auto event = std::make_shared<ControlMappingEvent>(ComponentControlMappings);
    for (int c = CMC_DECK_A_STOP; c <= CMC_DECK_B_ACTIVATE; ++c) {
        if (!isListedComponent(application, c)) continue;
        auto component = static_cast<ControlMappableComponent>(c);
        event->addControlMapping(component, mappings.getControlMapping(component));
    }
    return event;
}

// The typed ControlMappingMode payload is tried first, then a plain int, which is cast as it
// stands. Any other event returns false and leaves mode untouched.
bool controlMappingModeOf(const std::shared_ptr<Event>& event, ControlMappingMode& mode) {
    if (auto e = as<GenericEvent<ControlMappingMode>>(event)) {
        mode = e->getData();
        return true;
    }
    if (auto e = as<GenericEvent<int>>(event)) {
        mode = static_cast<ControlMappingMode>(e->getData());
        return true;
    }
    return false;
}

}  // namespace LiveControl
