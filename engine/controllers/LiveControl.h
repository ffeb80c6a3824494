#pragma once

// What the live-control controllers (input, decks, performance, tempo,
// key mappings, start-up) share: the model and services through the locator,
// posting, and the controller feedback, each of which may be missing (a
// service whose plug-in was not found is an empty pointer and is skipped).

#include <memory>
#include <string>

#include "EventsServices.h"
#include "controllers/ControllerEvents.h"
#include "core/Event.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "model/ControlMappingTypes.h"
#include "model/DeckID.h"

class Application;
class ControlMappableComponentMappings;
class ControlMappingEvent;
class ControlMappingsGroup;
class DeckCellControlMappingEvent;
class MappingControl;

namespace LiveControl {

using ControllerEvents::as;

inline ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }
inline std::shared_ptr<Application> application() { return services().getApplication(); }

inline void post(const std::shared_ptr<Event>& event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
inline void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }
template <typename E>
void post(const std::shared_ptr<E>& event, int componentId) {
    post(std::static_pointer_cast<Event>(ControllerEvents::forComponent(event, componentId)));
}

// The deck a component id names; false for anything but 0 and 1.
inline bool deckOf(int componentId, DeckID& deck) {
    if (componentId != DECK_A && componentId != DECK_B) return false;
    deck = static_cast<DeckID>(componentId);
    return true;
}

// Feedback of the hardware controllers (skipped without the events service).
void updateCellState(DeckID deck, int cell, CellState state, CellPlayState playState, CellContent content);
void clearMidiFeedback();
void initMidiFeedback(int bankA, int bankB);

// Writes the current project's files now (skipped without persistence).
void persistCurrentProject();

// A copy of the mapped entries of a deck's cell or bank group.
std::shared_ptr<DeckCellControlMappingEvent> mappedEntries(Signal signal, DeckID deck,
                                                           const ControlMappingsGroup& group);

// The components 2..51 that have an entry of their own, ascending.
bool isListedComponent(const Application& application, int component);

// ComponentControlMappings with a copy of every listed component's assignment
// in the given set, mapped or not (missing ones are created unmapped there).
std::shared_ptr<ControlMappingEvent> componentEntries(const Application& application,
                                                     ControlMappableComponentMappings& mappings);

// A control mapping mode however the sender typed it.
bool controlMappingModeOf(const std::shared_ptr<Event>& event, ControlMappingMode& mode);

}  // namespace LiveControl
