#pragma once

#include <memory>

#include "core/AbstractStateMachine.h"
#include "core/State.h"

// Stands between the raw key, MIDI and DMX input and the controllers that act
// on it: re-posts every press and release as a latched or momentary control
// signal, following the latch mode (Shift latches for as long as it is held
// while latching is off). Answers whether a key may be assigned, and holds back
// MIDI or DMX input while a mapping dialog learns a control.
//
// Its lock is the first of the live-control lock order: input, then the deck
// and performance controllers, then the playback controllers and their command
// buffers. It is held while the re-posted signals are delivered, so nothing
// that runs under a later lock may post to it.
class InputController : public AbstractStateMachine {
public:
    enum StateId { LATCH_MODE_STATE = 0, TEMPORARY_LATCH_MODE_STATE = 1, NO_LATCH_MODE_STATE = 2, ACTIVE_STATE = 3 };

    InputController();
    ~InputController() override;

    Signal* getSubscribedSignals() override;

    // The modifier bits without Shift: a key held with Shift works its
    // assignment made without it.
    static int clearShiftModifier(int modifiers);

    class LatchModeState : public State<InputController> {
    public:
        explicit LatchModeState(InputController* owner) : State<InputController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class TemporaryLatchModeState : public State<InputController> {
    public:
        explicit TemporaryLatchModeState(InputController* owner) : State<InputController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    class NoLatchModeState : public State<InputController> {
    public:
        explicit NoLatchModeState(InputController* owner) : State<InputController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

    // Never current: the latch states hand it what they do not handle.
    class ActiveState : public State<InputController> {
    public:
        explicit ActiveState(InputController* owner) : State<InputController>(owner) {}
        StateResult processEvent(std::shared_ptr<Event> event) override;
    };

private:
    // Posts the input under the latched or the momentary signal of its kind;
    // false for a signal that is not input.
    bool forward(const std::shared_ptr<Event>& event, bool latched);

    bool midiLearn = false;
    bool dmxLearn = false;
};
