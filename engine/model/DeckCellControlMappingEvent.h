#pragma once

#include <map>

#include "core/Event.h"
#include "model/ControlMapping.h"
#include "model/DeckID.h"

// Copies of the cell or bank assignments of one deck, by index.
class DeckCellControlMappingEvent : public Event {
public:
    typedef std::map<unsigned int, ControlMapping> Mappings;

    DeckCellControlMappingEvent();
    DeckCellControlMappingEvent(Signal signal, DeckID deck);

    void addDeckCellControlMapping(unsigned int index, const ControlMapping& mapping);
    const Mappings& getDeckCellControlMappings() const { return mappings; }

private:
    Mappings mappings;
};
