#pragma once

// What a state asks of its machine after handling an event.
enum Action : int {
    ActionNone = 0,        // the event is consumed
    ActionTransition = 1,  // leave the current state for newStateId
    ActionDelegate = 2,    // let the state newStateId handle the same event
};

class StateResult {
public:
    // Starts as ActionNone so that a result never read back uninitialised.
    StateResult() : action(ActionNone), newStateId(0) {}
    StateResult(Action action) : action(action), newStateId(0) {}
    StateResult(Action action, int newStateId) : action(action), newStateId(newStateId) {}

    Action getAction() const { return action; }
    int getNewStateId() const { return newStateId; }

private:
    Action action;
    int newStateId;
};
