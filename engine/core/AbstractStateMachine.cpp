#include "core/AbstractStateMachine.h"

#include "core/ScopedLock.h"

AbstractStateMachine::AbstractStateMachine(int initialStateId)
    : initialStateId(initialStateId), currentStateId(initialStateId) {}

AbstractStateMachine::~AbstractStateMachine() { exitCurrentState(); }

void AbstractStateMachine::exitCurrentState() {
    std::shared_ptr<AbstractState> leaving = std::move(currentState);
    if (leaving) leaving->processEvent(std::make_shared<Event>(ExitState));
}

std::shared_ptr<AbstractState> AbstractStateMachine::stateFor(int id) const {
    auto found = states.find(id);
    return found == states.end() ? nullptr : found->second;
}

void AbstractStateMachine::addState(int id, std::shared_ptr<AbstractState> state) {
    ScopedLock scoped(&lock);
    states[id] = state;
    if (id == initialStateId) {
        currentState = state;
        currentStateId = initialStateId;
    }
}

int AbstractStateMachine::getCurrentStateID() {
    ScopedLock scoped(&lock);
    return currentStateId;
}

void AbstractStateMachine::receiveEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    ScopedLock scoped(&lock);
    // A local share: a nested transition or addState must not free the state
    // while it is still handling this event.
    std::shared_ptr<AbstractState> state = currentState;
    if (!state) return;

    StateResult result = state->processEvent(event);
    switch (result.getAction()) {
    case ActionTransition:
        transition(result.getNewStateId());
        break;
    case ActionDelegate: {
        Signal signal = event->getSignal();
        if (result.getNewStateId() == 0 || signal == EnterState || signal == ExitState) break;
        std::shared_ptr<AbstractState> delegate = stateFor(result.getNewStateId());
        if (!delegate) break;  // nobody to delegate to: the event is dropped
        StateResult second = delegate->processEvent(event);
        // One step only: the delegate may move the machine on, nothing more.
        if (second.getAction() == ActionTransition) transition(second.getNewStateId());
        break;
    }
    default:
        break;
    }
}

void AbstractStateMachine::transition(int id) {
    // Callers hold the lock already (or own the machine alone); taking it again
    // costs nothing and keeps a stray caller from racing a delivery.
    ScopedLock scoped(&lock);
    std::shared_ptr<AbstractState> leaving = currentState;
    if (!leaving) return;
    leaving->processEvent(std::make_shared<Event>(ExitState));
    currentStateId = id;
    currentState = stateFor(id);
    if (currentState) receiveEvent(std::make_shared<Event>(EnterState));
}
