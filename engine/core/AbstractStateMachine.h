#pragma once

#include <map>
#include <memory>

#include "core/AbstractState.h"
#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Lock.h"

// The base of every controller and engine play logic: passes each event to the
// current state and acts on its answer (stay, change state, or let one other
// state handle the same event).
//
// One event is handled whole under the machine's recursive lock, including the
// transitions and the nested events it causes on the same thread.
//
// Lock order between machines: states post synchronously while their machine's
// lock is held, so machine locks nest along the path of an event. Two threads
// must never nest them in opposite orders. The order is: a controller's lock
// before the lock of the engine machine it drives, and an engine machine's lock
// before the locks of the listeners its frames reach other than its own
// controller. An engine thread whose tick calls back into its own controller
// therefore takes that controller's lock before it hands the tick to the engine
// machine, exactly as the GUI thread does when it commands the engine. A handler
// that would have to take a lock earlier in this order than one its thread
// already holds (and does not hold yet) must post only after releasing its own.
class AbstractStateMachine : public EventListener {
public:
    explicit AbstractStateMachine(int initialStateId);
    // Delivers ExitState to the current state when there is one.
    ~AbstractStateMachine() override;

    void receiveEvent(std::shared_ptr<Event> event) override;

    // The state under the initial id also becomes current, without EnterState.
    void addState(int id, std::shared_ptr<AbstractState> state);
    // ExitState to the current state, then EnterState (acted on) to the state
    // under id. A transition to an id without a state leaves the machine with
    // no current state for good.
    void transition(int id);
    int getCurrentStateID();

protected:
    // For machines whose states touch the machine's own members on ExitState:
    // call it first thing in the destructor, while those members still exist.
    // The base destructor then has nothing left to exit.
    void exitCurrentState();

    std::shared_ptr<AbstractState> currentState;
    int initialStateId;
    int currentStateId;
    std::map<int, std::shared_ptr<AbstractState>> states;
    Lock lock;

private:
    std::shared_ptr<AbstractState> stateFor(int id) const;
};
