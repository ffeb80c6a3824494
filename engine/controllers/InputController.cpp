/*
 * Runs the input state machine. Three latch states take each key, MIDI or DMX press or release and
 * post it again under a latched or a momentary control signal. Any other signal is delegated to
 * the active state, which answers key-assignment requests and keeps the learn flags. The latch
 * mode itself lives in the application model. Entering the latch or the no-latch state writes it.
 * The temporary state, entered while Shift is held with latching off, reads it to choose where to
 * return when Shift is released.
 */
#include "controllers/InputController.h"

#include "controllers/LiveControl.h"
#include "model/Application.h"
#include "model/MappingDmx.h"
#include "model/MappingKey.h"
#include "model/MappingMidi.h"

using namespace LiveControl;

namespace {

// Key codes under these names clear a key assignment instead of being offered as a key to assign.
const int kKeyBackspace = 0x01000003;
const int kKeyDelete = 0x01000007;

// The signals reported by getSubscribedSignals, which takes their count from the array size.
Signal subscribedSignals[] = {KeyPressed, KeyReleased, LatchModeChanged, KeyMappingKeyPressed, MidiPressed,
                              MidiReleased, MidiLearnModeChanged, DmxPressed, DmxReleased, DmxLearnModeChanged};

// Without a model the mode is not stored anywhere, and the call does nothing.
void setLatchFlag(bool flag) {
    if (auto model = application()) model->setLatchMode(flag);
}

// Reads false without a model. A Shift release in the temporary state then returns to the no-latch
// state.
bool latchFlag() {
    auto model = application();
    return model && model->getLatchMode();
}

// True only for a key pair event whose key is Shift; the modifiers play no part.
bool isShiftKey(const std::shared_ptr<Event>& event) {
    int key = 0, modifiers = 0;
    return ControllerEvents::pairOf(event, key, modifiers) && key == MappingKey::KeyShift;
}

// The signals a MIDI or DMX input is passed on under.
struct ControlSignals {
    Signal pressed, released, latchedPressed, latchedReleased;
};

// A copy of the part under its signal; while learning, consumed.
template <typename Part>
bool forwardPart(const std::shared_ptr<Event>& event, bool learning, bool latched, Signal pressedInput,
                 ControlSignals signals) {
    // An event with another payload type is consumed without a post. So is every event while
    // learning, which keeps learned input from also working a control.
    auto part = as<GenericEvent<Part>>(event);
    if (learning || !part) return true;
    // Any signal other than the press signal counts as a release. For example, MidiReleased with
    // latched true posts LatchedMidiControlReleased.
    bool pressed = event->getSignal() == pressedInput;
    Signal signal = latched ? (pressed ? signals.latchedPressed : signals.latchedReleased)
                            : (pressed ? signals.pressed : signals.released);
    post(std::make_shared<GenericEvent<Part>>(signal, part->getData()));
    return true;
}

const StateResult kStay(ActionNone);
// Delegating to the active state is how the non-input signals reach it, since no transition ever
// makes it current.
const StateResult kHandOn(ActionDelegate, InputController::ACTIVE_STATE);

}  // namespace

// Starts in latch mode. The active state is registered but reached only through kHandOn.
InputController::InputController() : AbstractStateMachine(LATCH_MODE_STATE) {
    addState(LATCH_MODE_STATE, std::make_shared<LatchModeState>(this));
    addState(TEMPORARY_LATCH_MODE_STATE, std::make_shared<TemporaryLatchModeState>(this));
    addState(NO_LATCH_MODE_STATE, std::make_shared<NoLatchModeState>(this));
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
}

InputController::~InputController() = default;

Signal* InputController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

int InputController::clearShiftModifier(int modifiers) { return modifiers & ~MappingKey::ShiftModifier; }

// True when the event was posted again or consumed. False only for signals other than key, MIDI
// and DMX input, which the latch states then delegate.
bool InputController::forward(const std::shared_ptr<Event>& event, bool latched) {
    switch (event->getSignal()) {
    case KeyPressed:
    case KeyReleased: {
        auto key = as<GenericPairEvent<int, int>>(event);
        if (!key) return true;  // consumed: not a key payload
        Signal signal = event->getSignal() == KeyPressed ? (latched ? LatchedKeyControlPressed : KeyControlPressed)
                                                         : (latched ? LatchedKeyControlReleased : KeyControlReleased);
        post(std::make_shared<GenericPairEvent<int, int>>(signal, key->getFirst(),
                                                          clearShiftModifier(key->getSecond())));
        return true;
    }
    case MidiPressed:
    case MidiReleased:
        // midiLearn and dmxLearn are set by the active state from the learn-mode signals.
        return forwardPart<MappingMidi>(event, midiLearn, latched, MidiPressed,
                                        {MidiControlPressed, MidiControlReleased, LatchedMidiControlPressed,
                                         LatchedMidiControlReleased});
    case DmxPressed:
    case DmxReleased:
        return forwardPart<MappingDmx>(event, dmxLearn, latched, DmxPressed,
                                       {DmxControlPressed, DmxControlReleased, LatchedDmxControlPressed,
                                        LatchedDmxControlReleased});
    default:
        return false;
    }
}

StateResult InputController::LatchModeState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        // Entering writes the mode into the model, so the stored flag follows this state.
        setLatchFlag(true);
        return kStay;
    case ExitState:
        return kStay;
    case LatchModeChanged:
        // Toggles straight to the no-latch state, which writes false on entry.
        return StateResult(ActionTransition, NO_LATCH_MODE_STATE);
    default:
        return owner->forward(event, true) ? kStay : kHandOn;
    }
}

StateResult InputController::TemporaryLatchModeState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
    // Neither entry nor exit writes the flag, so while Shift is held the model still shows the
    // mode that was on before.
    case ExitState:
        return kStay;
    case LatchModeChanged:
        // The toggle made while Shift latches is undone: releasing Shift goes
        // back to the mode that was on when it was pressed.
        setLatchFlag(!latchFlag());
        return kStay;
    case KeyReleased:
        // Example: with latching off, one LatchModeChanged while Shift is held sets the flag true,
        // so the release goes to the latch state. With no toggle, the release goes back to
        // no-latch.
        if (isShiftKey(event)) return StateResult(ActionTransition, latchFlag() ? LATCH_MODE_STATE : NO_LATCH_MODE_STATE);
        // Every key other than Shift is forwarded as latched while Shift is held.
        return owner->forward(event, true) ? kStay : kHandOn;
    default:
        return owner->forward(event, true) ? kStay : kHandOn;
    }
}

StateResult InputController::NoLatchModeState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        setLatchFlag(false);
        return kStay;
    case ExitState:
        return kStay;
    case LatchModeChanged:
        return StateResult(ActionTransition, LATCH_MODE_STATE);
    case KeyPressed:
        // Only in the no-latch state does a Shift press start the temporary latch. In the latch
        // state, Shift is forwarded like any other key.
        if (isShiftKey(event)) return StateResult(ActionTransition, TEMPORARY_LATCH_MODE_STATE);
        return owner->forward(event, false) ? kStay : kHandOn;
    default:
        return owner->forward(event, false) ? kStay : kHandOn;
    }
}

StateResult InputController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case KeyMappingKeyPressed: {
        auto key = as<GenericPairEvent<int, int>>(event);
        // A payload of the wrong type posts nothing, so the requester gets no answer at all.
        if (!key) break;
        int code = key->getFirst(), modifiers = key->getSecond();
        // Backspace or Delete posts both a clear and a reject, so neither key can become an
        // assignment itself.
        if (code == kKeyBackspace || code == kKeyDelete) {
            post(std::make_shared<GenericPairEvent<int, int>>(KeyMappingKeyCleared, code, modifiers));
            post(KeyMappingKeyRejected);
        } else if (MappingKey(code, modifiers).available()) {
            post(std::make_shared<GenericPairEvent<int, int>>(KeyMappingKeyAccepted, code, modifiers));
        } else {
            post(KeyMappingKeyRejected);
        }
        break;
    }
    case MidiLearnModeChanged:
        // The flag changes only with a bool payload. While it is set, forwardPart consumes that
        // kind of input.
        if (auto flag = as<GenericIdEvent<bool>>(event)) owner->midiLearn = flag->getData();
        break;
    case DmxLearnModeChanged:
        if (auto flag = as<GenericIdEvent<bool>>(event)) owner->dmxLearn = flag->getData();
        break;
    default:
        break;
    }
    return kStay;
}
