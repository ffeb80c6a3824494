/*
 * Runs one deck's cells as a state machine. Active is entered only to refresh the view and then
 * moves straight to the play state for the deck's stored mode. Manual, sequential and random play
 * each let keyboard, MIDI and DMX controls toggle cells, and hand everything else back to Active
 * by delegation. Mapping mode lets the user pick cells for control learning. When decks share
 * mappings, presses are looked up in deck A's mappings but only the active deck's controller acts.
 * Every cell change is posted with the current bank.
 */
#include "controllers/DeckController.h"

#include "controllers/LiveControl.h"
#include "controllers/PlayStates.h"
#include "core/ScopedLock.h"
#include "model/Application.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/DeckCellEvent.h"
#include "model/DeckCellSequenceMappings.h"
#include "model/MappingDmx.h"
#include "model/MappingMidi.h"

using namespace LiveControl;

namespace {

Signal subscribedSignals[] = {PerformanceModeEntered,    MappingModeEntered,         ProgrammingModeEntered,
                              SelectDeckCell,            DeselectDeckCell,           ControlMappingModeChanged,
                              KeyControlPressed,         KeyControlReleased,         LatchedKeyControlPressed,
                              LatchedKeyControlReleased, DeckBankChanged,            SetDeckPlayMode,
                              DeckClipFinished,          GrabDeckCellThumbnail,      MidiControlPressed,
                              MidiControlReleased,       LatchedMidiControlPressed,  LatchedMidiControlReleased,
                              DmxControlPressed,         LatchedDmxControlPressed,   DmxControlReleased,
                              ClearSelectedControlMappings, DeckCellMappingRequest,  ActivateDeck,
                              DeactivatePerformance,     ProjectClosing};

// Each bank has 36 cells, and banks are numbered 0–15.
const int kCells = 36;
const int kBanks = 16;
// A DMX level above this is "on": a cell triggers when its level rises past it.
const int kDmxHalfLevel = 127;

const StateResult kStay(ActionNone);
// Delegating to Active lets the play states reuse its handling of mode changes, selection and deck
// activation without leaving their own state.
const StateResult kToActive(ActionDelegate, DeckController::ACTIVE_STATE);

}  // namespace

DeckController::DeckController(DeckID deck) : AbstractStateMachine(INACTIVE_STATE), deckId(deck) {
    // All levels start at 0, so the first DMX level above the half level triggers its cell.
    for (int cell = 0; cell < kCells; ++cell) dmxLevels[cell] = 0;
    addState(INACTIVE_STATE, std::make_shared<InactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
    addState(MANUAL_PLAYING_STATE, std::make_shared<ManualPlayingState>(this));
    addState(SEQUENTIAL_PLAYING_STATE, std::make_shared<SequentialPlayingState>(this));
    addState(RANDOM_PLAYING_STATE, std::make_shared<RandomPlayingState>(this));
    addState(MAPPING_STATE, std::make_shared<MappingState>(this));
}

DeckController::~DeckController() { exitCurrentState(); }

Signal* DeckController::getSubscribedSignals() {
    subscribedSignalsCount = sizeof(subscribedSignals) / sizeof(subscribedSignals[0]);
    return subscribedSignals;
}

// The bank and cell are read under the lock by callers outside the state machine.
int DeckController::getBank() {
    ScopedLock held(&lock);
    return bank;
}

int DeckController::getCurrentCell() {
    ScopedLock held(&lock);
    return currentCell;
}

// ---------------------------------------------------------------- helpers

DeckID DeckController::getDeckID() const {
    auto model = application();
    return model && model->getSharedMapping() ? DECK_A : deckId;
}

// With shared mapping, the active deck is whichever of A and B is marked active; otherwise it is
// always this controller's own deck.
DeckID DeckController::getActiveDeckID() const {
    auto model = application();
    if (!model || !model->getSharedMapping()) return deckId;
    return model->getDeckA().isActive() ? DECK_A : DECK_B;
}

DeckPlayMode DeckController::storedPlayMode() const {
    auto model = application();
    return model ? model->getDeck(deckId).getDeckPlayMode() : DECK_PLAY_MODE_MANUAL;
}

// Values outside 0–15 are ignored, so a request for bank 16 keeps the current bank.
void DeckController::setBank(int value) {
    if (value >= 0 && value < kBanks) bank = static_cast<uint16_t>(value);
}

void DeckController::postCell(Signal signal, DeckID deck, int cell) {
    post(std::make_shared<DeckCellEvent>(signal, deck, bank, cell));
}

// The cell is cleared before the release is posted, so a later press of the same cell triggers it
// again.
void DeckController::releaseCell(DeckID deck, int cell) {
    currentCell = -1;
    postCell(DeckCellReleased, deck, cell);
}

void DeckController::mapControlToCells() {
    auto model = application();
    if (!model) return;
    post(mappedEntries(CellControlMappings, deckId, *model->getDeck(deckId).getDeckCellControlMappings()));
}

// Exactly one deck is marked active, and the change is announced as 0 for A and 1 for B.
void DeckController::deckActivation(DeckID deck) {
    auto model = application();
    if (!model) return;
    bool deckB = deck != DECK_A;
    model->getDeckA().setActive(!deckB);
    model->getDeckB().setActive(deckB);
    post(std::make_shared<GenericEvent<int>>(DeckActivationChanged, deckB ? 1 : 0));
}

// Manual mode posts nothing. The automatic modes first post a play command and a play state for
// the current cell, then name their state.
int DeckController::getPlayModeState(DeckPlayMode mode) {
    if (mode != DECK_PLAY_MODE_SEQUENTIAL && mode != DECK_PLAY_MODE_RANDOM) return MANUAL_PLAYING_STATE;
    post(std::make_shared<GenericPairEvent<PlayStates, short>>(DeckPreviewPlayCommand, PLAY_STATE_PLAY, currentCell),
         deckId);
    post(std::make_shared<GenericPairEvent<PlayStates, short>>(DeckPreviewPlayState, PLAY_STATE_PLAY, currentCell),
         deckId);
    return mode == DECK_PLAY_MODE_SEQUENTIAL ? SEQUENTIAL_PLAYING_STATE : RANDOM_PLAYING_STATE;
}

// Does nothing without a selected cell. Otherwise it empties that cell's control mapping, saves
// the project and reposts the cell mappings.
void DeckController::clearSelectedMapping() {
    if (currentCell == -1) return;
    auto model = application();
    if (!model) return;
    model->getDeck(deckId).getDeckCellControlMappings()->getControlMapping(static_cast<unsigned short>(currentCell)).clear();
    post(SaveProject);
    mapControlToCells();
}

// ---------------------------------------------------------------- controls

bool DeckController::triggerByControl(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case KeyControlPressed:
    case LatchedKeyControlPressed:
        handleKeyPress(event);
        return true;
    case KeyControlReleased:
        handleKeyRelease(event);
        return true;
    case MidiControlPressed:
    case LatchedMidiControlPressed:
        handleMidiPress(event);
        return true;
    case MidiControlReleased:
        handleMidiRelease(event);
        return true;
    case DmxControlPressed:
    case LatchedDmxControlPressed:
        handleDmxPress(event);
        return true;
    case DmxControlReleased:
        handleDmxRelease(event);
        return true;
    default:
        return false;
    }
}

// Example: with cell 5 playing, pressing 5 releases it and leaves no current cell; pressing 7
// makes 7 current and triggers it.
void DeckController::toggle(int cell) {
    DeckID deck = getActiveDeckID();
    if (cell == currentCell) {
        releaseCell(deck, cell);
    } else {
        currentCell = static_cast<int16_t>(cell);
        postCell(DeckCellTriggered, deck, cell);
    }
}

namespace {

// The cell of a deck's cell group that holds the event's control, or -1.
int cellOf(Application& model, DeckID deck, const std::shared_ptr<Event>& event) {
    const ControlMappingsGroup* cells = model.getDeck(deck).getDeckCellControlMappings();
    if (auto key = as<GenericPairEvent<int, int>>(event)) return cells->findMappedForKey(key->getFirst(), key->getSecond());
    if (auto midi = as<GenericEvent<MappingMidi>>(event)) return cells->findMappedForMidi(midi->getData());
    if (auto dmx = as<GenericEvent<MappingDmx>>(event)) return cells->findMappedForDmx(dmx->getData());
    return -1;
}

}  // namespace

void DeckController::handleKeyPress(const std::shared_ptr<Event>& event) {
    auto model = application();
    if (!model || !as<GenericPairEvent<int, int>>(event)) return;
    int cell = cellOf(*model, getDeckID(), event);
    // A key that maps to no cell, or a press on a controller whose deck is not the active one, is
    // dropped.
    if (cell < 0 || getActiveDeckID() != deckId) return;
    toggle(cell);
}

void DeckController::handleMidiPress(const std::shared_ptr<Event>& event) {
    auto model = application();
    if (!model || !as<GenericEvent<MappingMidi>>(event)) return;
    int cell = cellOf(*model, getDeckID(), event);
    if (cell < 0 || getActiveDeckID() != deckId) return;
    toggle(cell);
}

void DeckController::handleDmxPress(const std::shared_ptr<Event>& event) {
    auto model = application();
    auto dmx = as<GenericEvent<MappingDmx>>(event);
    if (!model || !dmx) return;
    int cell = cellOf(*model, getDeckID(), event);
    if (cell < 0 || getActiveDeckID() != deckId) return;
    // Only a rise triggers: 0→200 toggles, 200→255 does not, and 255→100 then 100→130 toggles
    // again. The level is stored only when the cell is found and the deck is active.
    int level = dmx->getData().getValue();
    if (dmxLevels[cell] <= kDmxHalfLevel && level > kDmxHalfLevel) toggle(cell);
    dmxLevels[cell] = level;
}

namespace {

// Releases always look in this controller's own deck mappings, not in deck A's shared ones, and
// ignore which deck is active.
template <typename Payload>
int releasedCell(DeckID deck, const std::shared_ptr<Event>& event) {
    auto model = application();
    if (!model || !as<Payload>(event)) return -1;
    return cellOf(*model, deck, event);
}

}  // namespace

void DeckController::handleKeyRelease(const std::shared_ptr<Event>& event) {
    int cell = releasedCell<GenericPairEvent<int, int>>(deckId, event);
    if (cell < 0) return;
    // A release clears the current cell even when the released cell is not the one playing.
    releaseCell(deckId, cell);
}

void DeckController::handleMidiRelease(const std::shared_ptr<Event>& event) {
    int cell = releasedCell<GenericEvent<MappingMidi>>(deckId, event);
    if (cell < 0) return;
    releaseCell(deckId, cell);
}

void DeckController::handleDmxRelease(const std::shared_ptr<Event>& event) {
    int cell = releasedCell<GenericEvent<MappingDmx>>(deckId, event);
    if (cell < 0) return;
    releaseCell(deckId, cell);
}

// ---------------------------------------------------------------- states

StateResult DeckController::InactiveState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case MappingModeEntered:
    case PerformanceModeEntered:
        return StateResult(ActionTransition, ACTIVE_STATE);
    case ActivateDeck: {
        auto model = application();
        // Re-applies the stored activation, so deck B stays active only if the model already marks
        // it so.
        if (model) owner->deckActivation(model->getDeckB().isActive() ? DECK_B : DECK_A);
        return kStay;
    }
    case EnterState:
    case ExitState:
        return kStay;
    default:
        // Only what manual play does itself: a handed event is never handed on.
        return StateResult(ActionDelegate, MANUAL_PLAYING_STATE);
    }
}

StateResult DeckController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    DeckController* deck = owner;
    // Selection, thumbnails and play mode are honoured only when the event carries this deck's id.
    if (event->getComponentId() == deck->deckId) {
        switch (event->getSignal()) {
        case SelectDeckCell:
            if (auto cell = as<DeckCellEvent>(event)) {
                deck->setBank(cell->getBankNumber());
                deck->currentCell = static_cast<int16_t>(cell->getCellNumber());
                deck->postCell(DeckCellTriggered, deck->deckId, cell->getCellNumber());
            }
            return kStay;
        case GrabDeckCellThumbnail:
            if (auto cell = as<DeckCellEvent>(event))
                post(std::make_shared<DeckCellEvent>(SaveDeckCellThumbnail, deck->deckId, cell->getBankNumber(),
                                                     cell->getCellNumber()));
            return kStay;
        case SetDeckPlayMode: {
            auto model = application();
            DeckPlayMode mode = DECK_PLAY_MODE_MANUAL;
            // The mode may arrive typed or as a plain int; any other payload is ignored.
            if (auto typed = as<GenericEvent<DeckPlayMode>>(event))
                mode = typed->getData();
            else if (auto number = as<GenericEvent<int>>(event))
                mode = static_cast<DeckPlayMode>(number->getData());
            else
                return kStay;
            if (!model) return kStay;
            model->getDeck(deck->deckId).setDeckPlayMode(mode);
            // The new mode is stored in the model before the matching play state is chosen, and
            // that state starts playback for the automatic modes.
            return StateResult(ActionTransition, deck->getPlayModeState(mode));
        }
        default:
            break;
        }
    }
    switch (event->getSignal()) {
    case EnterState:
        // Active is never current for longer than this: on to the play state.
        deck->postCell(DeckCellTriggered, deck->deckId, deck->currentCell);
        deck->mapControlToCells();
        return StateResult(ActionTransition, deck->getPlayModeState(deck->storedPlayMode()));
    case ControlMappingModeChanged: {
        ControlMappingMode mode = CONTROL_MAPPING_MODE_NONE;
        // Any learning mode other than none enters mapping; an unreadable payload stays.
        if (controlMappingModeOf(event, mode) && mode != CONTROL_MAPPING_MODE_NONE)
            return StateResult(ActionTransition, MAPPING_STATE);
        return kStay;
    }
    case ClearSelectedControlMappings:
        deck->currentCell = deck->mappingCell;
        return kStay;
    case ProjectClosing:
        // The playback stops with the project: its cell is let go, so that it is
        // not left marked as playing, refusing the click that would play it again.
        if (deck->currentCell >= 0) deck->releaseCell(deck->deckId, deck->currentCell);
        return kStay;
    case ProgrammingModeEntered:
    case DeactivatePerformance:
        return StateResult(ActionTransition, INACTIVE_STATE);
    case ActivateDeck:
        if (auto value = as<GenericEvent<int>>(event)) {
            // 0 activates deck A and any other value deck B, and the choice is saved with the
            // project.
            deck->deckActivation(value->getData() == 0 ? DECK_A : DECK_B);
            post(SaveProject);
        }
        return kStay;
    default:
        return kStay;
    }
}

StateResult DeckController::ManualPlayingState::processEvent(std::shared_ptr<Event> event) {
    if (event->getComponentId() == owner->deckId) {
        // This deck's events are checked before controls, so a finished clip or a bank change from
        // the deck is consumed here.
        if (event->getSignal() == DeckClipFinished) return kStay;  // the deck stays on its clip
        if (event->getSignal() == DeckBankChanged) {
            if (auto value = as<GenericEvent<int>>(event)) owner->setBank(value->getData());
            return kStay;
        }
    }
    if (event->getSignal() == EnterState || event->getSignal() == ExitState) return kStay;
    // Non-control events go to Active, which handles selection, mode changes and leaving
    // performance.
    return owner->triggerByControl(event) ? kStay : kToActive;
}

void DeckController::SequentialPlayingState::findNextSequence() {
    DeckController* deck = owner;
    auto model = application();
    if (!model) return;
    // The current cell is the starting point and also receives the next mapped cell in the current
    // bank.
    auto cell = static_cast<unsigned short>(deck->currentCell);
    model->getDeckCellSequenceMappings().findNextMappedSequence(deck->bank, cell, cell);
    deck->currentCell = static_cast<int16_t>(cell);
    deck->postCell(DeckCellTriggered, deck->deckId, deck->currentCell);
}

void DeckController::SequentialPlayingState::enter() {
    // A current cell plays again; without one, the first mapped cell of the bank.
    if (owner->currentCell >= 0)
        owner->postCell(DeckCellTriggered, owner->deckId, owner->currentCell);
    else
        findNextSequence();
}

void DeckController::RandomPlayingState::findNextSequence() {
    DeckController* deck = owner;
    auto model = application();
    if (!model) return;
    unsigned short cell = 0;
    // With no mapped cell in the bank, the current cell becomes -1, and that -1 is still posted.
    bool found = model->getDeckCellSequenceMappings().getRandomMappedSequenceForBank(
        deck->bank, static_cast<unsigned short>(deck->currentCell), cell);
    deck->currentCell = found ? static_cast<int16_t>(cell) : static_cast<int16_t>(-1);
    deck->postCell(DeckCellTriggered, deck->deckId, deck->currentCell);
}

// Shared by sequential and random play: entry calls the mode's `enter`, and a finished clip of
// this deck advances to the mode's next cell.
StateResult DeckController::AutoPlayingState::processEvent(std::shared_ptr<Event> event) {
    switch (event->getSignal()) {
    case EnterState:
        enter();
        return kStay;
    case ExitState:
        return kStay;
    default:
        // Controls are handled before the finished-clip check, so a press always wins over
        // automatic advance.
        if (owner->triggerByControl(event)) return kStay;
        if (event->getSignal() == DeckClipFinished && event->getComponentId() == owner->deckId) {
            findNextSequence();
            return kStay;
        }
        return kToActive;
    }
}

StateResult DeckController::MappingState::processEvent(std::shared_ptr<Event> event) {
    DeckController* deck = owner;
    switch (event->getSignal()) {
    case EnterState:
        // Entering clears the learning selection, announces no selected cell and disables menu
        // shortcuts until exit.
        deck->mappingCell = -1;
        post(std::make_shared<DeckCellEvent>(DeckCellMappingSelected, deck->deckId, -1, -1));
        post(DisableMenuShortcuts);
        deck->mapControlToCells();
        return kStay;
    case ExitState:
        post(std::make_shared<Event>(DeckMappingHighlight, deck->deckId));
        // Leaving clears the highlight, re-triggers the playing cell, restores shortcuts and
        // reposts the mappings.
        deck->postCell(DeckCellTriggered, deck->deckId, deck->currentCell);
        post(RestoreMenuShortcuts);
        deck->mapControlToCells();
        return kStay;
    case ControlMappingModeChanged: {
        ControlMappingMode mode = CONTROL_MAPPING_MODE_NONE;
        if (!controlMappingModeOf(event, mode)) return kStay;
        if (mode != CONTROL_MAPPING_MODE_NONE) return StateResult(ActionTransition, MAPPING_STATE);
        // Turning learning off returns to the play state for the deck's stored mode.
        return StateResult(ActionTransition, deck->getPlayModeState(deck->storedPlayMode()));
    }
    case DeckCellMappingRequest:
        if (pending) {
            // The held deselection is applied only now, with its bank and cell, and then cleared.
            deck->setBank(pending->getBankNumber());
            deck->mappingCell = -1;
            post(std::make_shared<DeckCellEvent>(DeckCellMappingDeselected, deck->deckId, deck->bank,
                                                 pending->getCellNumber()));
            pending.reset();
            deck->mapControlToCells();
        }
        return kStay;
    default:
        break;
    }
    // Controls (no component) trigger nothing while learning.
    if (event->getComponentId() != deck->deckId) return kStay;
    switch (event->getSignal()) {
    case DeselectDeckCell:
        // A deselection is held, not applied, until a mapping request arrives.
        if (auto cell = as<DeckCellEvent>(event)) pending = cell;
        return kStay;
    case SelectDeckCell:
        if (auto cell = as<DeckCellEvent>(event)) {
            // Every deck in learning drops its pending cell before this one is chosen.
            post(DeckCellMappingRequest);
            deck->setBank(cell->getBankNumber());
            deck->mappingCell = static_cast<int16_t>(cell->getCellNumber());
            post(std::make_shared<DeckCellEvent>(DeckCellMappingSelected, deck->deckId, deck->bank,
                                                 cell->getCellNumber()));
        }
        return kStay;
    default:
        // Other deck events go to the play state for the stored mode, which may send them on to
        // Active.
        return StateResult(ActionDelegate, deck->getPlayModeState(deck->storedPlayMode()));
    }
}
