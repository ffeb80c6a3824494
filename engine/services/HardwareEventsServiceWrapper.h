#pragma once

#include "EventsServices.h"
#include "model/DeckID.h"

// The engine's interface to the hardware-events service ('EVNT'): controller
// input reaches the engine through the callbacks init() registers, and the
// controller feedback (the LEDs of the deck cells) goes out through it.
class HardwareEventsServiceWrapper {
public:
    virtual ~HardwareEventsServiceWrapper() = default;

    // Registers MIDINoteCallback and DMXCallback with the service.
    virtual void init() = 0;
    // No callback is called afterwards.
    virtual void stop() = 0;
    // Delivers the pending controller events on the calling thread.
    virtual void processEvents() = 0;
    // The feedback of one cell of a deck; a negative cell does nothing.
    virtual void updateCellState(DeckID deck, short cell, CellState state, CellPlayState playState,
                                 CellContent content, CellContentType contentType) = 0;
    // Switches the feedback of every mapped cell of both decks off.
    virtual void clearMidiFeedback() = 0;
    // Shows which cells of the bank each deck shows hold a sequence.
    virtual void initMidiFeedback(int bankA, int bankB) = 0;
};
