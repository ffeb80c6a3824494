/*
 * Drives one deck's playback from cell events. A trigger looks up the sequence mapped to the bank
 * and cell, queues it as the deck's playback and records what the deck holds. A release queues an
 * empty playback. Each frame goes out twice: to the deck output at the aspect-ratio-preserved
 * size, and to the preview fitted inside the preview size. Cell lights are sent through the
 * hardware events service after each trigger, release, play command and bank change. endReported
 * is set by handleBlackFrame when an end the user did not ask for is shown as a stop, and is
 * cleared by updateState and previewPlayCommand.
 */
#include "controllers/DeckPlaybackController.h"

#include "controllers/DeckPlaybackControllerActiveState.h"
#include "controllers/DeckPlaybackControllerInactiveState.h"
#include "controllers/PlaybackEngineThread.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Sequence.h"
#include "playback/ZoneDestinationRectangleCalculator.h"
#include "playback/commands/SaveCurrentFrameAsPreviewCommand.h"
#include "playback/commands/SetPlaybackCommand.h"
#include "services/DeckService.h"
#include "services/HardwareEventsServiceWrapper.h"

namespace {

ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

// getSubscribedSignals hands out this array and sets the count from its size, so adding a signal
// here needs no count changed elsewhere.
const Signal kDeckSignals[] = {
    PerformanceModeEntered, MappingModeEntered,       ProgrammingModeEntered, DeckCellTriggered,
    DeckCellReleased,       DeckPreviewPlayCommand,   DeckPreviewResized,     PerformanceOutputResized,
    EngineLate,             BeatsPerMinuteChanged,    ApplicationClosing,     ProjectClosing,
    ProjectLoaded,          SaveDeckCellThumbnail,    DeckBankChanged,        ZoneResized,
    ZoneMoved,              ZoneRemoved,              ZoneAdded,              DeactivatePerformance,
    CanvasResized,          EngineTick,               SetFrameRate,           DeckCellSequenceMapping};

// A negative bank or cell maps to no sequence; otherwise the deck service is asked first, and the
// application's cell mappings are used only when that service is absent.
Sequence* mappedSequence(int bank, int cell) {
    if (bank < 0 || cell < 0) return nullptr;
    std::shared_ptr<DeckService> decks = services().getDeckService();
    if (decks) return decks->getSequenceMappedTo(static_cast<unsigned short>(bank), static_cast<unsigned short>(cell));
    std::shared_ptr<Application> application = services().getApplication();
    return application ? application->getDeckCellSequenceMappings().getMappedSequence(
                             static_cast<unsigned short>(bank), static_cast<unsigned short>(cell))
                       : nullptr;
}

}  // namespace

DeckPlaybackController::DeckPlaybackController(DeckID deck, int width, int height)
    : PlaybackController(width, height, INACTIVE_STATE, static_cast<int>(deck)),
      deck(deck),
      previewWidth(width),
      previewHeight(height) {
    // A deck starts in loop play; EnterState in the active state applies this stored play state to
    // the started engine.
    playState = PLAY_STATE_LOOP;
    addState(INACTIVE_STATE, std::make_shared<DeckPlaybackControllerInactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<DeckPlaybackControllerActiveState>(this));
}

DeckPlaybackController::~DeckPlaybackController() {
    stopEngineThread();
    joinStoppedEngines();
    exitCurrentState();
}

Signal* DeckPlaybackController::getSubscribedSignals() {
    subscribedSignalsCount = static_cast<int>(sizeof kDeckSignals / sizeof kDeckSignals[0]);
    return const_cast<Signal*>(kDeckSignals);
}

void DeckPlaybackController::setDeckPreviewSize(int width, int height) {
    previewWidth = width;
    previewHeight = height;
}

// Keeps the W x H ratio inside pw x ph. Landscape uses r = W/H and is bound by height when ph <
// pw/r, else by width; portrait and square use r = H/W the same way. Example: 1920x1080 into
// 320x240 gives r ≈ 1.78 and pw/r = 180, which is not above 240, so the fit is 320x180. A zero or
// negative W or H gives 0x0.
void DeckPlaybackController::fitPreview(int W, int H, int pw, int ph, int& width, int& height) {
    float w = 0.0f, h = 0.0f;
    if (W > 0 && H > 0 && W > H) {
        float r = static_cast<float>(W) / static_cast<float>(H);
        if (ph < pw / r) { w = r * ph; h = static_cast<float>(ph); }
        else { w = static_cast<float>(pw); h = pw / r; }
    } else if (W > 0 && H > 0) {
        float r = static_cast<float>(H) / static_cast<float>(W);
        if (pw < ph / r) { w = static_cast<float>(pw); h = r * pw; }
        else { w = ph / r; h = static_cast<float>(ph); }
    }
    // Width is rounded down to a multiple of 4, so 322 becomes 320; height is only truncated.
    width = (static_cast<int>(w) / 4) * 4;
    height = static_cast<int>(h);
}

void DeckPlaybackController::handleFrame(std::shared_ptr<Frame> frame) {
    if (frame) framesShown = true;
    int arpW = attributes->getAspectRatioPreservedWidth();
    int arpH = attributes->getAspectRatioPreservedHeight();
    sendFrameReadyEvent(DeckOutputFrame, frame, arpW, arpH);
    // The preview follows the frame's destination rectangle; with no frame it falls back to the
    // aspect-ratio-preserved size.
    int W = arpW, H = arpH;
    if (frame) {
        const CRect& r = frame->getDestinationRectangle();
        W = r.right - r.left;
        H = r.bottom - r.top;
    }
    int width = 0, height = 0;
    fitPreview(W, H, previewWidth, previewHeight, width, height);
    sendFrameReadyEvent(DeckPreviewFrame, frame, width, height);
}

void DeckPlaybackController::handleBlackFrame(int) {
    // The black frame goes out on both outputs as a null frame.
    handleFrame(nullptr);
    // Only an end the user did not ask for: a stop or a pause shows on its own button.
    if (blackAfterShownFrames() && getPlayState() == PLAY_STATE_PLAY) {
        // updateState reads and clears this on the next trigger and then reposts the kept play
        // state.
        endReported = true;
        postPlayState(DeckPreviewPlayState, PLAY_STATE_STOP);
    }
}

void DeckPlaybackController::feedback(short cell, CellState state, CellPlayState cellPlayState, CellContent content) {
    // Without a hardware events service the light update is dropped; the content type is always
    // sent as undefined.
    std::shared_ptr<HardwareEventsServiceWrapper> events = services().getHardwareEventsService();
    if (events) events->updateCellState(deck, cell, state, cellPlayState, content, ContentTypeUndefined);
}

// Occupancy reads the application's cell mappings; no application, or a negative index, counts as
// empty.
bool DeckPlaybackController::occupied(int bank, int cell) {
    std::shared_ptr<Application> application = services().getApplication();
    if (!application || bank < 0 || cell < 0) return false;
    return application->getDeckCellSequenceMappings().getMappedSequence(static_cast<unsigned short>(bank),
                                                                        static_cast<unsigned short>(cell)) != nullptr;
}

void DeckPlaybackController::updateState() {
    // exchange clears the flag as it reads it, so one reported end is reposted at most once.
    const bool ended = endReported.exchange(false);
    // A trigger on a paused deck switches it back to loop play, and the preview is told so.
    if (isPaused()) {
        postPlayState(DeckPreviewPlayState, PLAY_STATE_LOOP);
        changePlayState(PLAY_STATE_LOOP);
    } else if (ended) {
        // After an unrequested end the play state was still PLAY, so reposting it relights the
        // buttons that handleBlackFrame had set to stop.
        postPlayState(DeckPreviewPlayState, getPlayState());
    }
}

void DeckPlaybackController::cellTriggered(int bank, int cell) {
    // The previous cell's light goes off first; before any trigger currentCell is -1.
    feedback(currentCell, StateOff, PlayStateUndefined, ContentUndefined);
    currentCell = static_cast<int16_t>(cell);
    currentBank = bank;
    Sequence* sequence = mappedSequence(bank, currentCell);
    // heldBank and heldSequence let cellMappingsChanged tell later whether this cell's sequence
    // was remapped.
    holdsCell = true;
    heldBank = bank;
    heldSequence = sequence;
    // An unmapped cell still queues a command, with a null sequence.
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(
        this, static_cast<VisualElement*>(sequence),
        std::make_shared<ZoneDestinationRectangleCalculator>(attributes)));
    // The new cell lights on when occupied, otherwise it stays off and is marked empty.
    bool full = occupied(bank, currentCell);
    feedback(currentCell, full ? StateOn : StateOff, PlayStateUndefined, full ? ContentOccupied : ContentEmpty);
    updateState();
}

void DeckPlaybackController::forgetHeldCell() {
    holdsCell = false;
    heldSequence = nullptr;
}

void DeckPlaybackController::cellReleased() {
    // currentCell is kept after a release, so the next trigger still turns its light off.
    forgetHeldCell();
    feedback(currentCell, StateOff, PlayStateUndefined, ContentUndefined);
    queuePlaybackCommand(std::make_shared<SetPlaybackCommand>(this, std::shared_ptr<Playback>()));
}

void DeckPlaybackController::cellMappingsChanged() {
    // The triggered cell was given another sequence, or none: the deck takes
    // what the cell holds now, as a press on it would.
    if (!holdsCell || currentCell < 0 || mappedSequence(heldBank, currentCell) == heldSequence) return;
    // Re-triggering uses heldBank rather than currentBank, so the deck stays on the bank the cell
    // was pressed in even if banks were paged since.
    cellTriggered(heldBank, currentCell);
}

void DeckPlaybackController::previewPlayCommand(int s) {
    CellState state = StateOff;
    CellPlayState cellPlayState = PlayStateUndefined;
    // Values 0 to 2 light the cell on and running, 3 shows it paused, and any other value turns it
    // off.
    if (s >= 0 && s <= 2) {
        state = StateOn;
        cellPlayState = PlayStateRun;
    } else if (s == 3) {
        cellPlayState = PlayStatePause;
    }
    // The deck's own bank, not the first one.
    CellContent content = occupied(currentBank, currentCell) ? ContentOccupied : ContentEmpty;
    feedback(currentCell, state, cellPlayState, content);
    // The user's own choice shows on the buttons already.
    endReported = false;
    changePlayState(static_cast<PlayStates>(s));
}

void DeckPlaybackController::bankChanged(int bank) {
    currentBank = bank;
    // Relights all 36 cells for the new bank: occupied cells leave their on/off state undefined,
    // and empty ones are turned off. The held cell and the playback are not touched.
    for (int cell = 0; cell < CellsPerBank; ++cell) {
        if (occupied(bank, cell))
            feedback(static_cast<short>(cell), StateUndefined, PlayStateUndefined, ContentOccupied);
        else
            feedback(static_cast<short>(cell), StateOff, PlayStateUndefined, ContentEmpty);
    }
}

void DeckPlaybackController::saveCellThumbnail(int bank, int cell) {
    // Negative indices are ignored; an unmapped cell still queues the command, with a null
    // sequence.
    if (bank < 0 || cell < 0) return;
    Sequence* sequence = mappedSequence(bank, cell);
    queuePlaybackCommand(std::make_shared<SaveCurrentFrameAsPreviewCommand>(
        this, sequence, deck, static_cast<uint16_t>(bank), static_cast<uint16_t>(cell)));
}

void DeckPlaybackController::forwardToEngine(const std::shared_ptr<Event>& event) {
    // Events arriving before an engine exists are dropped.
    if (engine) engine->receiveEvent(event);
}
