/*
 * Runs performance mode: live effect values, bank switching and component triggers from keyboard,
 * MIDI and DMX input, and learning which input drives which cell, bank tab or component. The
 * machine starts in the active state, which handles live input and effects; three learning states,
 * one per input kind, learn a mapping for the selected target and delegate every other event back
 * to the active state. receiveEvent holds the controller lock while a state handles an event;
 * handlers that must not post under it call postAfterUnlock, and those events go out once the
 * outermost delivery returns. selectedTarget is set by the selection events in the active state,
 * read by the learning states, and reset whenever a learning state is left.
 */
#include "controllers/PerformanceController.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "controllers/LiveControl.h"
#include "core/ScopedLock.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/ControlMappingEvent.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappingEvent.h"
#include "model/Message.h"
#include "model/SequenceCellMappingEvent.h"
#include "model/VisualEffectCopyEvent.h"
#include "services/DeckService.h"
#include "services/EffectServiceWrapper.h"

using namespace LiveControl;

namespace {

// The subscription count is taken from this array's size in getSubscribedSignals.
Signal subscribedSignals[] = {
    PerformanceModeEntered,    PerformanceModeLeft,        ProjectLoaded,               ToggleSequenceCellEditingMode,
    SetControlMappingMode,     ToggleLatchMode,            MapSequenceToCell,           UnmapSequenceFromCell,
    SetBrightness,             SetContrast,                SetFreeze,                   SetBlackout,
    SetStrobeEnabled,          EffectEditingDone,          SetStrobeSoftness,           SetStrobeSpeed,
    SetStrobeColor,            ResetStrobeColor,           ResetEffectParameter,        SetEffectParameter,
    PerformanceEffectSelected, ResetBrightnessContrast,    SetEffectsActive,            ResetPerformanceEffect,
    DeckCellMappingSelected,   ControlMappableComponentSelected, KeyControlPressed,     KeyControlReleased,
    LatchedKeyControlPressed,  LatchedKeyControlReleased,  MidiControlPressed,          MidiControlReleased,
    LatchedMidiControlPressed, LatchedMidiControlReleased, DmxControlPressed,           LatchedDmxControlPressed,
    DmxControlReleased,        LatchedDmxControlReleased,  ClearSelectedControlMappings, ClearSelectedKeyboardMapping,
    ClearSelectedMidiMapping,  ClearSelectedDmxMapping,    ClearControlMappings,        SelectDeckCell,
    SelectBankTabForMapping,   SetSharedMapping};

// Cells per bank and banks per deck; they bound the sequence grid walk and the index checks in
// targetMapping.
const int kCells = 36;
const int kBanks = 16;
// Key codes that clear the target's key in key learning instead of being learned.
const int kKeyBackspace = 0x01000003;
const int kKeyDelete = 0x01000007;
// Names of the default effects whose parameters the reset events copy back.
const char* const kBrightnessContrast = "Brightness Contrast";
const char* const kStroboscope = "Stroboscope";

const StateResult kStay(ActionNone);

void postFeedback(FeedbackMessage message) {
    post(std::make_shared<GenericEvent<FeedbackMessage>>(ShowFeedbackMessage, message));
}

// Copies: the page and the output engine read them on other threads.
void postEffect(Signal signal, const std::shared_ptr<VisualEffect>& effect) {
    if (effect) post(std::make_shared<VisualEffectCopyEvent>(signal, *effect));
}

// Sets a parameter; true when it changed. An unchanged value is not written,
// so that a refresh from another thread leaves the effect alone.
bool setParameter(VisualEffect& effect, int index, int value) {
    // Reads the value back after the write and compares it with the value before, so callers post
    // and save only on a real change.
    int before = effect.getParam(index);
    effect.setParam(index, value);
    return effect.getParam(index) != before;
}

// Copies parameters [0, count) of the named default effect; false when
// either effect is missing.
bool resetParameters(Application& model, const std::shared_ptr<VisualEffect>& effect, const std::string& name,
                     int first, int count) {
    VisualEffect* defaults = model.getEffect(name);
    if (!effect || !defaults) return false;
    // With first 0 and count 2, parameters 0 and 1 are copied from the defaults.
    for (int index = first; index < first + count; ++index) effect->setParam(index, defaults->getParam(index));
    return true;
}

// The leading decimal digits of a text (0 when there are none), within 0..255.
int softnessOf(const std::string& text) {
    // errno is cleared first so ERANGE can only come from this strtol call. Examples: "300" gives
    // 255, "-5" gives 0, "abc" gives 0, "12px" gives 12.
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 0) return 0;
    if (value > 255 || errno == ERANGE) return 255;
    return static_cast<int>(value);
}

bool flagOf(const std::shared_ptr<Event>& event, bool& flag) {
    // The id-carrying shape is tried first; the id is ignored and only the bool is used.
    if (auto e = as<GenericIdEvent<bool>>(event)) {
        flag = e->getData();
        return true;
    }
    if (auto e = as<GenericEvent<bool>>(event)) {
        flag = e->getData();
        return true;
    }
    return false;
}

bool intOf(const std::shared_ptr<Event>& event, int& value) {
    // Only a plain int event is accepted; any other shape leaves value untouched and gives false.
    if (auto e = as<GenericEvent<int>>(event)) {
        value = e->getData();
        return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- machine

PerformanceController::PerformanceController() : AbstractStateMachine(ACTIVE_STATE) {
    // Pairs each deck A component with its deck B counterpart; under shared mapping deck A
    // controls are redirected through this map when deck B is active.
    insertInCMCComplementsMap(CMC_DECK_A_STOP, CMC_DECK_B_STOP);
    insertInCMCComplementsMap(CMC_DECK_A_PAUSE, CMC_DECK_B_PAUSE);
    insertInCMCComplementsMap(CMC_DECK_A_PLAY, CMC_DECK_B_PLAY);
    insertInCMCComplementsMap(CMC_DECK_A_PLAY_TO_LAST_FRAME, CMC_DECK_B_PLAY_TO_LAST_FRAME);
    insertInCMCComplementsMap(CMC_DECK_A_LOOP, CMC_DECK_B_LOOP);
    insertInCMCComplementsMap(CMC_DECK_A_MANUAL_MODE, CMC_DECK_B_MANUAL_MODE);
    insertInCMCComplementsMap(CMC_DECK_A_SEQUENTIAL_MODE, CMC_DECK_B_SEQUENTIAL_MODE);
    insertInCMCComplementsMap(CMC_DECK_A_RANDOM_MODE, CMC_DECK_B_RANDOM_MODE);
    // Each of the four states is registered here; the machine starts in ACTIVE_STATE, as the base
    // constructor is given.
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
    addState(KEYBOARD_MAPPING_STATE, std::make_shared<KeyboardMappingState>(this));
    addState(MIDI_MAPPING_STATE, std::make_shared<MIDIMappingState>(this));
    addState(DMX_MAPPING_STATE, std::make_shared<DMXMappingState>(this));
}

// The current state is exited on destruction, so a learning state still gets its ExitState and
// drops the selected target.
PerformanceController::~PerformanceController() { exitCurrentState(); }

Signal* PerformanceController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

void PerformanceController::receiveEvent(std::shared_ptr<Event> event) {
    // Events deferred by handlers are collected here and posted only after the lock is released.
    std::vector<std::shared_ptr<Event>> later;
    {
        ScopedLock held(&lock);
        // depth counts nested deliveries; deferred events are taken only when the outermost
        // delivery returns, so an inner delivery does not flush them early.
        ++depth;
        AbstractStateMachine::receiveEvent(event);
        if (--depth == 0) later.swap(deferred);
    }
    // Posting happens outside the lock, so a receiver that takes its own lock first and then this
    // one cannot block against it.
    for (const auto& e : later) post(e);
}

void PerformanceController::postAfterUnlock(const std::shared_ptr<Event>& event) {
    // Called from a handler, under the lock.
    deferred.push_back(event);
}

std::shared_ptr<ControlMappingIdGroup> PerformanceController::getSelectedTarget() {
    ScopedLock held(&lock);
    // A copy is returned, so the caller does not share the object that selection events replace
    // under the lock.
    return selectedTarget ? std::make_shared<ControlMappingIdGroup>(*selectedTarget) : nullptr;
}

// ---------------------------------------------------------------- publishing

void PerformanceController::mapControls() {
    auto model = application();
    // Publishes the mappings of every component, whichever target is selected.
    if (model) post(componentEntries(*model, model->getControlMappableComponentMappings()));
}

void PerformanceController::mapControlToCells() {
    auto model = application();
    if (!model || !selectedTarget) return;
    DeckID deck = selectedTarget->getDeckID();
    // Only the selected target's deck is published; without a target nothing is posted.
    post(mappedEntries(CellControlMappings, deck, *model->getDeck(deck).getDeckCellControlMappings()));
}

void PerformanceController::mapControlToBanks() {
    auto model = application();
    if (!model) return;
    // Both decks' bank mappings are published, one event per deck.
    post(mappedEntries(BankControlMappings, DECK_A, *model->getDeckA().getDeckBankControlMappings()));
    post(mappedEntries(BankControlMappings, DECK_B, *model->getDeckB().getDeckBankControlMappings()));
}

void PerformanceController::ActiveState::mapSequencesToCells() {
    auto model = application();
    if (!model) return;
    auto event = std::make_shared<DeckCellSequenceMappingEvent>();
    DeckCellSequenceMappings& grid = model->getDeckCellSequenceMappings();
    // Walks all 16 × 36 = 576 bank cells; only those with a sequence are added, with its name and
    // thumbnail.
    for (unsigned short bank = 0; bank < kBanks; ++bank)
        for (unsigned short cell = 0; cell < kCells; ++cell)
            if (Sequence* sequence = grid.getMappedSequence(bank, cell))
                event->addSequenceCellMappingData(bank, cell, sequence->getName(), sequence->getSequenceThumbnail());
    post(event);
}

void PerformanceController::postStrobeSpeedText() {
    auto model = application();
    auto effects = services().getEffectService();
    if (!model || !effects || !model->getPerformanceStrobe()) return;
    float rate = effects->getStroboscopeBPM(model->getPerformanceStrobe()->getParam(0),
                                           static_cast<float>(model->getBeatsPerMinute()));
    // The range check comes before the cast: a rate outside the int range, or not a number, is
    // shown as 0.
    int text = rate >= -2147483648.0f && rate < 2147483647.0f ? static_cast<int>(rate) : 0;
    post(std::make_shared<GenericEvent<int>>(StrobeSpeedText, text));
}

// ---------------------------------------------------------------- learning

ControlMapping* PerformanceController::targetMapping() {
    auto model = application();
    if (!model || !selectedTarget) return nullptr;
    int index = selectedTarget->getCellIndex();
    DeckID deck = selectedTarget->getDeckID();
    if (selectedTarget->isCell()) {
        // A cell index must lie in 0..35 and a bank tab index in 0..15; anything else gives no
        // mapping to learn into.
        if (index < 0 || index >= kCells) return nullptr;
        return &model->getDeck(deck).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(index));
    }
    if (selectedTarget->isTab()) {
        if (index < 0 || index >= kBanks) return nullptr;
        return &model->getDeck(deck).getDeckBankControlMappings()->getControlMapping(static_cast<unsigned short>(index));
    }
    // A component target without a component has no mapping.
    if (selectedTarget->getComponent() == CMC_NONE) return nullptr;
    return &model->getControlMappableComponentMappings().getControlMapping(selectedTarget->getComponent());
}

void PerformanceController::republishTarget() {
    if (!selectedTarget) return;
    if (selectedTarget->isCell())
        mapControlToCells();
    else if (selectedTarget->isTab())
        mapControlToBanks();
    else
        mapControls();
}

void PerformanceController::setControlMappingValue(MappingType type, const MappingControl& control) {
    ControlMapping* target = targetMapping();
    if (!target) return;
    bool available = control.available();
    // An input already in use is accepted only when it is this target's own mapping; otherwise the
    // user is told the key or control is taken and nothing changes.
    if (!available && !(target->getMapping(type) == control)) {
        postFeedback(type == MAPPING_TYPE_KEY ? FEEDBACK_MESSAGE_KEY_TAKEN : FEEDBACK_MESSAGE_CONTROL_TAKEN);
        return;
    }
    postFeedback(FEEDBACK_MESSAGE_HIDE);
    if (!available) return;  // the control is this target's own already
    bool cell = selectedTarget->isCell();
    DeckID deck = selectedTarget->getDeckID();
    int index = selectedTarget->getCellIndex();
    // The lamp of the note the cell had goes off; the new one shows it occupied.
    if (cell && target->getMappingMidi().mapped())
        updateCellState(deck, index, StateOff, PlayStateUndefined, ContentEmpty);
    target->setMapping(type, control);
    // After the new mapping is set, the cell is shown occupied, the project is saved and the
    // target's mappings are published again.
    if (cell) updateCellState(deck, index, StateUndefined, PlayStateUndefined, ContentOccupied);
    post(SaveProject);
    republishTarget();
}

void PerformanceController::clearMappingByType(MappingType type, ControlMapping& mapping) {
    switch (type) {
    case MAPPING_TYPE_KEY:
        mapping.clearMappingKey();
        break;
    case MAPPING_TYPE_MIDI:
        mapping.clearMappingMidi();
        break;
    case MAPPING_TYPE_DMX:
        mapping.clearMappingDmx();
        break;
    }
}

void PerformanceController::clearKeyOfTarget() {
    ControlMapping* target = targetMapping();
    if (!target) return;
    clearMappingByType(MAPPING_TYPE_KEY, *target);
    post(SaveProject);
    republishTarget();
    postFeedback(FEEDBACK_MESSAGE_HIDE);
}

void PerformanceController::clearSelectedMappingByType(MappingType type) {
    ControlMapping* target = targetMapping();
    if (!target) return;
    // Only clearing a cell's MIDI mapping turns its lamp off; the other input kinds have no lamp
    // to change.
    if (selectedTarget->isCell() && type == MAPPING_TYPE_MIDI)
        updateCellState(selectedTarget->getDeckID(), selectedTarget->getCellIndex(), StateOff, PlayStateUndefined,
                        ContentEmpty);
    clearMappingByType(type, *target);
    post(SaveProject);
    republishTarget();
}

// ---------------------------------------------------------------- live controls

int PerformanceController::getDeckBankIndex(const MappingControl* control, MappingType type, DeckID deck) const {
    auto model = application();
    if (!model || !control) return -1;
    const ControlMappingsGroup* banks = model->getDeck(deck).getDeckBankControlMappings();
    switch (type) {
    case MAPPING_TYPE_KEY:
        // Each kind needs the matching control class; a control of another class gives -1, which
        // means no bank.
        if (auto key = dynamic_cast<const MappingKey*>(control)) return banks->findMappedForKey(key->getKey(), key->getModifiers());
        return -1;
    case MAPPING_TYPE_MIDI:
        if (auto midi = dynamic_cast<const MappingMidi*>(control)) return banks->findMappedForMidi(*midi);
        return -1;
    case MAPPING_TYPE_DMX:
        if (auto dmx = dynamic_cast<const MappingDmx*>(control)) return banks->findMappedForDmx(*dmx);
        return -1;
    }
    return -1;
}

ControlMappableComponent PerformanceController::getCMCComplement(ControlMappableComponent component) const {
    auto found = complements.find(component);
    // A component without a complement, including every deck B component, maps to itself.
    return found == complements.end() ? component : found->second;
}

bool PerformanceController::isControlMappableComponentAllowed(ControlMappableComponent component) const {
    // Relies on the deck B components lying in one run from CMC_DECK_B_STOP to
    // CMC_DECK_B_RANDOM_MODE, both ends excluded from use under shared mapping.
    return component < CMC_DECK_B_STOP || component > CMC_DECK_B_RANDOM_MODE;
}

void PerformanceController::insertInCMCComplementsMap(ControlMappableComponent deckA, ControlMappableComponent deckB) {
    complements[deckA] = deckB;
}

bool PerformanceController::changeComponentToComplement(ControlMappableComponent& component) const {
    auto model = application();
    // Without a model or without shared mapping every component is used as found.
    if (!model || !model->getSharedMapping()) return true;
    // Under shared mapping deck A's controls drive the active deck; deck B's
    // own ones fall through to the bank look-up.
    if (!isControlMappableComponentAllowed(component)) return false;
    // For example, CMC_DECK_A_PLAY becomes CMC_DECK_B_PLAY while deck B is active.
    if (model->getDeckB().isActive()) component = getCMCComplement(component);
    return true;
}

void PerformanceController::handleMappingControl(const MappingControl& control, MappingType type) {
    auto model = application();
    if (!model) return;
    bool shared = model->getSharedMapping();
    int a = getDeckBankIndex(&control, type, DECK_A);
    if (a >= 0) {
        // Deck A's banks are checked first, so an input mapped in both decks switches deck A's
        // bank; under shared mapping with deck B active the change goes to deck 1 instead.
        post(std::make_shared<GenericPairEvent<int, int>>(BankChange, shared && model->getDeckB().isActive() ? 1 : 0, a));
        return;
    }
    int b = getDeckBankIndex(&control, type, DECK_B);
    // Deck B's own bank mappings apply only when mapping is not shared.
    if (b >= 0 && !shared) post(std::make_shared<GenericPairEvent<int, int>>(BankChange, 1, b));
}

namespace {

void postToggle(ControlMappableComponent component, bool pressed, bool latched) {
    // The press becomes 1 and the release 0 in the event's int slot.
    post(std::make_shared<GenericTripletEvent<ControlMappableComponent, int, bool>>(ToggleControlTriggered, component,
                                                                                    pressed ? 1 : 0, latched));
}

void postValue(ControlMappableComponent component, int value, bool latched) {
    post(std::make_shared<GenericTripletEvent<ControlMappableComponent, int, bool>>(SetValueControlTriggered, component,
                                                                                    value, latched));
}

}  // namespace

void PerformanceController::ActiveState::handleKeyboardControl(int key, int modifiers, bool pressed, bool latched) {
    auto model = application();
    if (!model) return;
    ControlMappableComponent component =
        model->getControlMappableComponentMappings().findMappedControlMappableComponentForKey(key, modifiers);
    // A component mapping wins over a bank mapping; a deck B component refused under shared
    // mapping falls through to the bank look-up.
    if (component != CMC_NONE && owner->changeComponentToComplement(component)) {
        postToggle(component, pressed, latched);
        return;
    }
    owner->handleMappingControl(MappingKey(key, modifiers), MAPPING_TYPE_KEY);
}

void PerformanceController::ActiveState::handleMidiControl(const MappingMidi& midi, bool pressed, bool latched) {
    auto model = application();
    if (!model) return;
    ControlMappableComponent component =
        model->getControlMappableComponentMappings().findMappedControlMappableComponentForMidi(midi);
    if (component != CMC_NONE && owner->changeComponentToComplement(component)) {
        // A note toggles the component, a controller sends its value; other MIDI control kinds are
        // only logged.
        switch (midi.getControl()) {
        case MIDI_CONTROL_NOTE:
            postToggle(component, pressed, latched);
            break;
        case MIDI_CONTROL_CONTROLLER:
            postValue(component, midi.getValue(), latched);
            break;
        default:
            T_StaticSingleton<Trace>::Instance().UserLog("MIDI Control not handled");
            break;
        }
        return;
    }
    owner->handleMappingControl(midi, MAPPING_TYPE_MIDI);
}

void PerformanceController::ActiveState::handleDmxControl(const MappingDmx& dmx, bool, bool latched) {
    auto model = application();
    if (!model) return;
    ControlMappableComponent component =
        model->getControlMappableComponentMappings().findMappedControlMappableComponentForDmx(dmx);
    if (component != CMC_NONE && owner->changeComponentToComplement(component)) {
        postValue(component, dmx.getValue(), latched);
        return;
    }
    owner->handleMappingControl(dmx, MAPPING_TYPE_DMX);
}

bool PerformanceController::ActiveState::handleControlEvent(const std::shared_ptr<Event>& event) {
    Signal signal = event->getSignal();
    // The latched signals carry the same payloads as the plain ones and differ only in this flag.
    bool latched = signal == LatchedKeyControlPressed || signal == LatchedKeyControlReleased ||
                   signal == LatchedMidiControlPressed || signal == LatchedMidiControlReleased ||
                   signal == LatchedDmxControlPressed || signal == LatchedDmxControlReleased;
    switch (signal) {
    case KeyControlPressed:
    case KeyControlReleased:
    case LatchedKeyControlPressed:
    case LatchedKeyControlReleased:
        if (auto key = as<GenericPairEvent<int, int>>(event))
            handleKeyboardControl(key->getFirst(), key->getSecond(),
                                  signal == KeyControlPressed || signal == LatchedKeyControlPressed, latched);
        // Recognised signals return true even when the payload has another shape, so they are
        // never passed on to the effect or mode handlers.
        return true;
    case MidiControlPressed:
    case MidiControlReleased:
    case LatchedMidiControlPressed:
    case LatchedMidiControlReleased:
        if (auto midi = as<GenericEvent<MappingMidi>>(event))
            handleMidiControl(midi->getData(), signal == MidiControlPressed || signal == LatchedMidiControlPressed,
                              latched);
        return true;
    case DmxControlPressed:
    case LatchedDmxControlPressed:
    case DmxControlReleased:
    case LatchedDmxControlReleased:
        // A DMX level is never "pressed": the value itself is passed on.
        if (auto dmx = as<GenericEvent<MappingDmx>>(event)) handleDmxControl(dmx->getData(), false, latched);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- effects

bool PerformanceController::ActiveState::handleEffectEvent(const std::shared_ptr<Event>& event) {
    auto model = application();
    if (!model) return false;
    std::shared_ptr<VisualEffect> brightness = model->getPerformanceBrightnessContrast();
    std::shared_ptr<VisualEffect> strobe = model->getPerformanceStrobe();
    std::shared_ptr<VisualEffect> selected = model->getPerformanceSelectedEffect();
    int value = 0;
    bool flag = false;
    // Each value edit posts a copy of the effect: the output engine renders
    // from its own copies, so an edit not posted would never reach it.
    switch (event->getSignal()) {
    case SetBrightness:
    case SetContrast:
        // Brightness is parameter 0 and contrast parameter 1; nothing is saved here, since
        // EffectEditingDone saves the project.
        if (intOf(event, value) && brightness &&
            setParameter(*brightness, event->getSignal() == SetBrightness ? 0 : 1, value))
            postEffect(BrightnessContrastValues, brightness);
        return true;
    case ResetBrightnessContrast:
        if (resetParameters(*model, brightness, kBrightnessContrast, 0, 2)) {
            postEffect(BrightnessContrastValues, brightness);
            post(SaveProject);
        }
        return true;
    case SetFreeze:
        if (flagOf(event, flag)) {
            model->setFreeze(flag);
            post(SaveProject);
        }
        return true;
    case SetBlackout:
        if (flagOf(event, flag)) {
            model->setBlackout(flag);
            post(SaveProject);
        }
        return true;
    case EffectEditingDone:
        post(SaveProject);
        return true;
    case SetStrobeEnabled:
        if (flagOf(event, flag) && strobe) {
            strobe->setEnabled(flag);
            postEffect(StrobeValues, strobe);
            post(SaveProject);
        }
        return true;
    case SetStrobeSoftness:
        if (auto text = as<GenericEvent<std::string>>(event))
            if (strobe && setParameter(*strobe, 2, softnessOf(text->getData()))) postEffect(StrobeValues, strobe);
        return true;
    case SetStrobeSpeed:
        if (intOf(event, value) && strobe) {
            if (setParameter(*strobe, 0, value)) postEffect(StrobeValues, strobe);
            // The speed text is posted even when the value did not change.
            owner->postStrobeSpeedText();
        }
        return true;
    case SetStrobeColor:
        if (intOf(event, value) && strobe) {
            if (setParameter(*strobe, 1, value)) postEffect(StrobeValues, strobe);
            post(SaveProject);
        }
        return true;
    case ResetStrobeColor:
        // Copies parameters 0 to 2 of the default strobe: speed, colour and softness as set by the
        // events above.
        if (resetParameters(*model, strobe, kStroboscope, 0, 3)) {
            postEffect(StrobeValues, strobe);
            owner->postStrobeSpeedText();
            post(SaveProject);
        }
        return true;
    case SetEffectsActive:
        if (flagOf(event, flag)) {
            model->setGlobalEffectEnabled(flag);
            post(SaveProject);
        }
        return true;
    case PerformanceEffectSelected:
        if (intOf(event, value)) {
            // The chosen effect is looked up by index; when none is found, postEffect posts
            // nothing.
            model->setPerformanceSelectedEffect(model->getEffect(value));
            postEffect(PerformanceEffectChanged, model->getPerformanceSelectedEffect());
            post(SaveProject);
        }
        return true;
    case SetEffectParameter:
        if (auto parameter = as<GenericIdEvent<int>>(event))
            if (selected && parameter->getId() >= 0 && parameter->getId() < VisualEffect::MaxParams &&
                setParameter(*selected, static_cast<int>(parameter->getId()), parameter->getData()))
                postEffect(PerformanceEffectChanged, selected);
        return true;
    case ResetEffectParameter:
        if (auto parameter = as<IdEvent>(event))
            if (selected && selected->isEnabled() && parameter->getId() >= 0 &&
                parameter->getId() < VisualEffect::MaxParams &&
                resetParameters(*model, selected, selected->getName(), static_cast<int>(parameter->getId()), 1)) {
                postEffect(PerformanceEffectChanged, selected);
                post(SaveProject);
            }
        return true;
    case ResetPerformanceEffect:
        if (selected && selected->isEnabled() &&
            resetParameters(*model, selected, selected->getName(), 0, VisualEffect::MaxParams)) {
            postEffect(PerformanceEffectChanged, selected);
            post(SaveProject);
        }
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- states

StateResult PerformanceController::ActiveState::handleModeEvent(const std::shared_ptr<Event>& event) {
    auto model = application();
    if (!model) return kStay;
    switch (event->getSignal()) {
    case SetControlMappingMode: {
        ControlMappingMode mode = CONTROL_MAPPING_MODE_NONE;
        if (!controlMappingModeOf(event, mode)) return kStay;
        model->setControlMappingMode(mode);
        post(std::make_shared<GenericEvent<ControlMappingMode>>(ControlMappingModeChanged, mode));
        // The transition is worked out from the mode number: modes 1 to 3 go to state mode + 1 and
        // show the bank overlays, and modes 5 to 7 go to state mode - 3, so both mode 2 and mode 6
        // lead to state 3. Any other mode returns to ACTIVE_STATE.
        switch (static_cast<int>(mode)) {
        case 1:
        case 2:
        case 3:
            post(std::make_shared<GenericIdEvent<bool>>(ShowBankMappingOverlays, 0, true));
            return StateResult(ActionTransition, static_cast<int>(mode) + 1);
        case 5:
        case 6:
        case 7:
            return StateResult(ActionTransition, static_cast<int>(mode) - 3);
        default:
            return StateResult(ActionTransition, ACTIVE_STATE);
        }
    }
    case ToggleLatchMode:
        model->setLatchMode(!model->getLatchMode());
        // The input controller's lock comes before this one: it hears of the
        // change once this controller has let go.
        owner->postAfterUnlock(std::make_shared<GenericIdEvent<bool>>(LatchModeChanged, 0, model->getLatchMode()));
        owner->postAfterUnlock(std::make_shared<Event>(RefreshToolbar));
        return kStay;
    case ToggleSequenceCellEditingMode:
        model->setSequenceCellEditingMode(!model->getSequenceCellEditingMode());
        post(std::make_shared<GenericEvent<int>>(SequenceCellEditingModeChanged,
                                                 model->getSequenceCellEditingMode() ? 1 : 0));
        // Unlike the latch change, these posts go out while the lock is held.
        post(RefreshToolbar);
        return kStay;
    case SetSharedMapping: {
        bool flag = false;
        if (!flagOf(event, flag)) return kStay;
        // A loaded project announces its own value: only a change is written.
        const bool changed = flag != model->getSharedMapping();
        model->setSharedMapping(flag);
        if (changed) post(SaveProject);
        post(std::make_shared<GenericIdEvent<bool>>(SharedMappingChanged, 0, flag));
        return kStay;
    }
    default:
        return kStay;
    }
}

StateResult PerformanceController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    PerformanceController* controller = owner;
    auto model = application();
    if (!model) return kStay;
    // Live controls and effects are handled first; each handler returns true for its own signals,
    // even when their payload is ignored.
    if (handleControlEvent(event) || handleEffectEvent(event)) return kStay;
    DeckID deck = DECK_A;
    switch (event->getSignal()) {
    case EnterState:
        // Each entry into the active state, including a return from learning, hides the bank
        // overlays.
        post(std::make_shared<GenericIdEvent<bool>>(ShowBankMappingOverlays, 0, false));
        return kStay;
    case PerformanceModeEntered:
        mapSequencesToCells();
        controller->mapControls();
        controller->mapControlToBanks();
        return kStay;
    case PerformanceModeLeft:
        if (model->getControlMappingMode() != CONTROL_MAPPING_MODE_NONE)
            post(std::make_shared<GenericEvent<ControlMappingMode>>(SetControlMappingMode, CONTROL_MAPPING_MODE_NONE));
        return kStay;
    case ProjectLoaded:
        mapSequencesToCells();
        postEffect(BrightnessContrastValues, model->getPerformanceBrightnessContrast());
        post(std::make_shared<GenericPairEvent<bool, bool>>(FreezeBlackoutState, model->getFreeze(), model->getBlackout()));
        postEffect(StrobeValues, model->getPerformanceStrobe());
        postEffect(PerformanceEffectChanged, model->getPerformanceSelectedEffect());
        post(std::make_shared<GenericIdEvent<bool>>(EffectsActiveState, 0, model->getGlobalEffectEnabled()));
        // The model's own value is announced, so the SetSharedMapping handler sees no change and
        // does not save.
        post(std::make_shared<GenericIdEvent<bool>>(SetSharedMapping, 0, model->getSharedMapping()));
        if (model->getPerformanceStrobe()) controller->postStrobeSpeedText();
        return kStay;
    case MapSequenceToCell:
        if (auto mapping = as<SequenceCellMappingEvent>(event)) {
            if (auto decks = services().getDeckService())
                decks->mapSequenceToBankCell(mapping->getBankNumber(), mapping->getCellNumber(),
                                             model->getSequenceByName(mapping->getSequenceName()));
            post(SaveProject);
            mapSequencesToCells();
            // After mapping, the project is saved, the cells are published again and the cell's
            // lamp shows it occupied.
            updateCellState(mapping->getDeckId(), mapping->getCellNumber(), StateOn, PlayStateUndefined,
                            ContentOccupied);
        }
        return kStay;
    case UnmapSequenceFromCell:
        if (auto mapping = as<SequenceCellMappingEvent>(event)) {
            if (auto decks = services().getDeckService())
                decks->clearBankCell(mapping->getBankNumber(), mapping->getCellNumber());
            // The lamp goes off before the project is saved and the cells are published again.
            updateCellState(mapping->getDeckId(), mapping->getCellNumber(), StateOff, PlayStateUndefined, ContentEmpty);
            post(SaveProject);
            mapSequencesToCells();
        }
        return kStay;
    case SelectDeckCell:
        if (auto cell = as<DeckCellEvent>(event))
            if (deckOf(event->getComponentId(), deck))
                controller->selectedTarget =
                    std::make_shared<ControlMappingIdGroup>(cell->getCellNumber(), deck, CMC_CELL);
        return kStay;
    case DeckCellMappingSelected:
        if (auto cell = as<DeckCellEvent>(event)) {
            if (!deckOf(event->getComponentId(), deck)) return kStay;
            controller->selectedTarget = std::make_shared<ControlMappingIdGroup>(cell->getCellNumber(), deck, CMC_CELL);
            post(std::make_shared<GenericEvent<ControlMappableComponent>>(SelectControlMappableComponent, CMC_CELL));
            post(ClearMappingOverlays);
            controller->mapControlToCells();
        }
        return kStay;
    case SelectBankTabForMapping:
        if (auto tab = as<GenericPairEvent<ControlMappableComponent, int>>(event)) {
            controller->selectedTarget = std::make_shared<ControlMappingIdGroup>(
                tab->getSecond(), tab->getFirst() == CMC_DECK_B_TABS ? DECK_B : DECK_A, tab->getFirst());
            post(std::make_shared<GenericPairEvent<ControlMappableComponent, int>>(BankTabMappingSelected,
                                                                                   tab->getFirst(), tab->getSecond()));
            post(std::make_shared<GenericEvent<ControlMappableComponent>>(SelectControlMappableComponent,
                                                                          CMC_DECK_A_TABS));
            post(DeckCellMappingRequest);
        }
        return kStay;
    case ControlMappableComponentSelected:
        if (auto component = as<GenericEvent<ControlMappableComponent>>(event)) {
            // A component target has index -1 and deck A; only its component is used.
            controller->selectedTarget = std::make_shared<ControlMappingIdGroup>(-1, DECK_A, component->getData());
            post(std::make_shared<GenericEvent<ControlMappableComponent>>(SelectControlMappableComponent,
                                                                          component->getData()));
            controller->mapControls();
            controller->mapControlToBanks();
            post(DeckCellMappingRequest);
            post(ClearMappingOverlays);
        }
        return kStay;
    case ClearSelectedControlMappings:
        // Nothing happens when there is no target or it has no mapping.
        if (ControlMapping* target = controller->targetMapping()) {
            if (controller->selectedTarget->isCell())
                updateCellState(controller->selectedTarget->getDeckID(), controller->selectedTarget->getCellIndex(),
                                StateOff, PlayStateUndefined, ContentEmpty);
            target->clear();
            post(SaveProject);
            controller->republishTarget();
        }
        return kStay;
    case ClearSelectedKeyboardMapping:
        controller->clearSelectedMappingByType(MAPPING_TYPE_KEY);
        return kStay;
    case ClearSelectedMidiMapping:
        controller->clearSelectedMappingByType(MAPPING_TYPE_MIDI);
        return kStay;
    case ClearSelectedDmxMapping:
        controller->clearSelectedMappingByType(MAPPING_TYPE_DMX);
        return kStay;
    case ClearControlMappings:
        // Every mapping of both decks and every component mapping is cleared; empty mapping events
        // tell the views, and the project is saved.
        clearMidiFeedback();
        model->getDeckA().getDeckCellControlMappings()->clear();
        model->getDeckB().getDeckCellControlMappings()->clear();
        model->getDeckA().getDeckBankControlMappings()->clear();
        model->getDeckB().getDeckBankControlMappings()->clear();
        model->getControlMappableComponentMappings().clearControlMappings();
        post(std::make_shared<DeckCellControlMappingEvent>(BankControlMappings, DECK_A));
        post(std::make_shared<DeckCellControlMappingEvent>(BankControlMappings, DECK_B));
        post(std::make_shared<DeckCellControlMappingEvent>(CellControlMappings, DECK_A));
        post(std::make_shared<DeckCellControlMappingEvent>(CellControlMappings, DECK_B));
        controller->mapControls();
        persistCurrentProject();
        return kStay;
    default:
        // Signals not handled above go to the mode handler, which can change state.
        return handleModeEvent(event);
    }
}

StateResult PerformanceController::MappingState::processEvent(std::shared_ptr<Event> event) {
    PerformanceController* controller = owner;
    // Events this state does not take are delegated to the active state, so live effects and
    // controls keep working while learning.
    const StateResult toActive(ActionDelegate, ACTIVE_STATE);
    switch (event->getSignal()) {
    case EnterState:
        controller->mapControls();
        controller->mapControlToBanks();
        return kStay;
    case ExitState:
        // Leaving any learning state forgets the target, so the next learning needs a new
        // selection.
        controller->selectedTarget.reset();
        return kStay;
    case UnmapSequenceFromCell:
        return kStay;  // a cell keeps its sequence while controls are learned
    default:
        break;
    }
    Signal signal = event->getSignal();
    switch (type) {
    case MAPPING_TYPE_KEY:
        if (signal == KeyControlPressed || signal == LatchedKeyControlPressed) {
            auto key = as<GenericPairEvent<int, int>>(event);
            if (!key || !controller->selectedTarget) return kStay;
            // Backspace and Delete clear the target's key rather than being learned as its key.
            if (key->getFirst() == kKeyBackspace || key->getFirst() == kKeyDelete)
                controller->clearKeyOfTarget();
            else
                controller->setControlMappingValue(MAPPING_TYPE_KEY, MappingKey(key->getFirst(), key->getSecond()));
            return kStay;
        }
        break;
    case MAPPING_TYPE_MIDI:
        if (signal == MidiControlPressed || signal == LatchedMidiControlPressed) {
            auto midi = as<GenericEvent<MappingMidi>>(event);
            if (midi && controller->selectedTarget) controller->setControlMappingValue(MAPPING_TYPE_MIDI, midi->getData());
            // Only a press is learned; releases and inputs of the other kinds fall through to the
            // active state as live controls.
            return kStay;
        }
        break;
    case MAPPING_TYPE_DMX:
        if (signal == DmxControlPressed || signal == LatchedDmxControlPressed) {
            auto dmx = as<GenericEvent<MappingDmx>>(event);
            if (dmx && controller->selectedTarget) controller->setControlMappingValue(MAPPING_TYPE_DMX, dmx->getData());
            return kStay;
        }
        break;
    }
    return toActive;
}
