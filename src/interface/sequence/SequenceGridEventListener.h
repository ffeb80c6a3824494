#pragma once

#include "core/EventListener.h"

class SequenceGrid;

// What the bus holds for the sequence grid: the answers of the programming
// controller and the sequence service, and the play cursor's position.
class SequenceGridEventListener : public EventListener {
public:
    explicit SequenceGridEventListener(SequenceGrid* grid) : grid(grid) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    SequenceGrid* grid;
};
