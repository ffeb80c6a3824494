/*
 * Runs programming mode, the editing of sequences and of their cues, as a state machine that sits
 * idle until a project is loaded or the mode is entered and then handles editing events from the
 * bus. The active state creates, renames, duplicates and selects sequences, and adds, moves,
 * resizes, copies, replaces and reconfigures cues through the sequence service and the cell grid's
 * busy matrix. A change that would make the sequence file larger is first tried on copies through
 * SequenceRoom. When it is refused, the current values are posted back so the views undo the edit.
 * Selection lives in selectedCueIds, with ghostPositions and startPositions appended alongside it
 * by selectElement and placeCues. The playback cell is kept in an atomic that is updated outside
 * the states.
 */
#include "controllers/ProgrammingModeController.h"

#include <algorithm>
#include <utility>

#include "controllers/ControllerEvents.h"
#include "core/EventBus.h"
#include "core/FileNameGuard.h"
#include "core/OwnedEvents.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "core/StringTools.h"
#include "model/Application.h"
#include "model/CueSettingsEvent.h"
#include "model/Layer.h"
#include "model/Message.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/SequenceFiles.h"
#include "model/SizeVisualElementsEvent.h"
#include "model/VisualPositionElement.h"
#include "model/VisualSourceEvent.h"
#include "services/ApplicationService.h"
#include "services/SequenceRoom.h"
#include "services/SequenceService.h"
#include "services/SequenceThumbnailManager.h"
#include "services/TrellScriptServiceWrapper.h"

using ControllerEvents::as;

namespace {

// The bus delivers only these signals; a new case in a state handler also needs its signal added
// here.
Signal subscribedSignals[] = {
    ProjectClosing,        ProjectLoaded,          ToggleLayerEnabled,       ToggleMicrophone,
    ProgrammingModeEntered, ProgrammingModeLeft,   CreateSequence,           RemoveCues,
    StartCueMove,          StartCueCopyMove,       CueMoveEnded,             StartCueResize,
    CueResizeEnded,        CueDragged,             CueResizeDragged,         CueResizeApplied,
    SetCellsPerBeat,       SequenceGridDimensions, RenameSequence,           AddVisualAfterSelected,
    AddVisualAsFullLayerCue, AddVisualInNewLayer,  DropNewVisual,            VisualDragLeft,
    VisualDropped,         VisualDragMoved,        VisualDragEntered,        PlaybackCell,
    UpdateSequenceThumbnail, RequestNewSequenceName, SelectSequence,         DuplicateSequence,
    CopyCue,               PasteCue,               InsertCues,               CueSelectionChanged,
    CueSelectionCleared,   MoveCues,               ResizeCues,               UpdateFullLayerCues,
    SequenceDeleted,       CueVisualSettingsRestored, SetCueVisualSettings,  CueMixingSettingsRestored,
    SetCueMixingSettings,  SetCueEffectSettings,   SetCueLayerOccupied,      SetCueColor,
    MenuCopy,              MenuPaste,              ReplaceCues};


ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }
// Each post goes to the singleton event bus, so receivers may react after the handler that posted
// has returned.
void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
void post(Signal signal) { T_StaticSingleton<EventBus>::Instance().postSignal(signal); }
void postMessage(Message message) { post(new GenericEvent<Message>(ShowMessage, message)); }

// The sequence service is one of the in-process services; a test may leave it out.
SequenceService* sequenceService() { return services().getSequenceService().get(); }

std::vector<std::string> sequenceNames() {
    std::shared_ptr<Application> application = services().getApplication();
    // Empty without an application, so a proposed name is then built from no existing names.
    return application ? application->getCueNames() : std::vector<std::string>();
}

// A name for a new or renamed sequence: not another sequence's (that one is
// selected instead) and one the engine accepts as a file name.
bool acceptedSequenceName(const std::string& name) {
    std::shared_ptr<Application> application = services().getApplication();
    // A name already in use is not an error to type again: that sequence is selected and a message
    // is shown.
    if (application && application->getSequenceByName(name)) {
        post(new GenericEvent<std::string>(SelectSequence, name));
        postMessage(MESSAGE_SEQUENCE_NAME_EXISTS);
        return false;
    }
    // The name also has to pass as a file name with the sequence file extension.
    if (!FileNameGuard::isNameAllowed(name, kSequenceFileExtension)) {
        postMessage(MESSAGE_FILE_NAME_NOT_ALLOWED);
        return false;
    }
    return true;
}

void postBusyCells(CellGridFreeIndicator& grid, Sequence* sequence) {
    // Posts the grid's width and the sequence's length in cells.
    post(new GenericPairEvent<int, int>(BusyCellsChanged, grid.getWidth(), sequence->getDurationInCells()));
}

void updateThumbnails(unsigned short threads) {
    if (auto thumbnails = services().getSequenceThumbnailManager()) thumbnails->updateThumbnails(false, threads);
}

// The cues of those ids that the sequence holds.
std::vector<VisualPositionElement*> cuesOf(Sequence& sequence, const std::vector<long long>& ids) {
    std::vector<VisualPositionElement*> cues;
    // Ids not found in the sequence are dropped, so the result may be shorter than ids; cueResize
    // checks for that.
    for (long long id : ids)
        if (VisualPositionElement* cue = sequence.getElement(id)) cues.push_back(cue);
    return cues;
}

// The settings panels show the cue as it is again: after an edit that was
// not made they still show the edit.
void showSettingsOf(Sequence& sequence, long long id) {
    VisualPositionElement* cue = sequence.getElement(id);
    // Nothing is posted without the cue or the sequence service.
    if (cue && sequenceService()) post(new CueSettingsEvent(sequenceService()->createCueSettingsEvent(cue, CueSettings)));
}

// The pattern cue as it would be with another text.
std::unique_ptr<PatternFile> withText(const PatternFile& pattern, const std::string& text) {
    // Only a copy is changed, so that SequenceRoom can measure the other text without touching the
    // cue.
    auto changed = std::make_unique<PatternFile>(pattern);
    changed->getPatternSettings().setText(text);
    return changed;
}

}  // namespace

ProgrammingModeController::ProgrammingModeController()
    : AbstractStateMachine(INACTIVE_STATE),
      trellScriptService(services().getTrellScriptService()),
      grabbedCueId(0),
      grabOffset(0),
      cellGrid(100, 7),
      dropTargetCue(nullptr),
      playbackCell(0),
      gridDimension(1, 1, 1) {
    // Starts in INACTIVE_STATE; the drag states are entered from ActiveState's start handlers.
    addState(INACTIVE_STATE, std::make_shared<InactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<ActiveState>(this));
    addState(ADDING_STATE, std::make_shared<AddingState>(this));
    addState(MOVING_STATE, std::make_shared<MovingState>(this));
    addState(RESIZING_STATE, std::make_shared<ResizingState>(this));
    addState(COPY_STATE, std::make_shared<CopyState>(this));
}

ProgrammingModeController::~ProgrammingModeController() {
    // The drag states' exits work on the members below.
    exitCurrentState();
}

Signal* ProgrammingModeController::getSubscribedSignals() {
    // The count is derived from the array each time, so the list and its length cannot disagree.
    subscribedSignalsCount = sizeof subscribedSignals / sizeof subscribedSignals[0];
    return subscribedSignals;
}

void ProgrammingModeController::receiveEvent(std::shared_ptr<Event> event) {
    // PlaybackCell never reaches the states: it only stores the cell, so it is kept in every
    // state; an event of the wrong type is dropped.
    if (event && event->getSignal() == PlaybackCell) {
        if (auto cell = as<GenericEvent<int>>(event)) playbackCell.store(cell->getData());
        return;
    }
    AbstractStateMachine::receiveEvent(std::move(event));
}

Sequence* ProgrammingModeController::programmingSequence() {
    std::shared_ptr<Application> application = services().getApplication();
    // Null without an application or a programming sequence; every caller checks.
    return application ? application->getProgrammingCue() : nullptr;
}

std::vector<long long> ProgrammingModeController::getSelectedCueIds() {
    // Returns a copy under the lock, so the caller holds no reference into the live selection.
    ScopedLock scoped(&lock);
    return selectedCueIds;
}

bool ProgrammingModeController::hasClipboardCue() {
    ScopedLock scoped(&lock);
    return clipboardCue != nullptr;
}

void ProgrammingModeController::selectSequence(const std::string& name) {
    if (SequenceService* sequences = sequenceService()) sequences->selectSequence(name, cellGrid);
    // The project is saved even when no sequence service could select.
    post(SaveProject);
}

void ProgrammingModeController::selectElement(const std::vector<long long>& ids) {
    Sequence* sequence = programmingSequence();
    if (!sequence) return;
    // The selection is appended to, not replaced: callers clear it first. Ids not found are
    // skipped.
    for (long long id : ids) {
        VisualPositionElement* cue = sequence->getElement(id);
        if (!cue) continue;
        selectedCueIds.push_back(id);
        ghostPositions.emplace_back(0, 0);
        startPositions.emplace_back(cue->getStartCell(), cue->getLayerIndex());
        // The settings panel is filled only when exactly one id was asked for.
        if (ids.size() == 1 && sequenceService())
            post(new CueSettingsEvent(sequenceService()->createCueSettingsEvent(cue, CueSettings)));
    }
    // Posts the ids as given, including any not found.
    post(new GenericListEvent<long long>(SelectedCuesChanged, ids));
}

void ProgrammingModeController::updateFullLayerVisuals() {
    Sequence* sequence = programmingSequence();
    if (!sequence) return;
    // Example: other cues end at cell 24, so a full-layer cue spanning 10 cells is resized to
    // start 0, 24 cells.
    const int length = sequence->getDurationInCellsExcludingFullLayerElements();
    // With no other cues the length is 0 and full-layer cues keep their size.
    if (length == 0) return;
    std::vector<long long> ids;
    std::vector<SizeI> sizes;
    for (const auto& layer : sequence->getLayers())
        for (const auto& cue : layer->getCues())
            if (cue->getVisualSettings().isLayerOccupied() && cue->getDurationInCells() != length) {
                ids.push_back(cue->getId());
                sizes.emplace_back(0, length);
            }
    if (ids.empty()) return;
    // The sizes go back through the bus as a ResizeCues event, so cueResize does the work, with
    // its room check.
    post(new SizeVisualElementsEvent(ResizeCues, ids, sizes));
    postBusyCells(cellGrid, sequence);
}

// One entry per selected id, with a default Coordinate for a missing cue, so that indexes stay
// aligned with selectedCueIds.
void ProgrammingModeController::refillStartPositions() {
    startPositions.clear();
    Sequence* sequence = programmingSequence();
    for (long long id : selectedCueIds) {
        VisualPositionElement* cue = sequence ? sequence->getElement(id) : nullptr;
        startPositions.push_back(cue ? Coordinate(cue->getStartCell(), cue->getLayerIndex()) : Coordinate());
    }
}

// ---------------------------------------------------------------- inactive

StateResult ProgrammingModeController::InactiveState::processEvent(std::shared_ptr<Event> event) {
    ProgrammingModeController* controller = owner;
    switch (event->getSignal()) {
    case ProjectLoaded:
    case ProgrammingModeEntered: {
        auto application = services().getApplicationService();
        // The cells-per-beat index is posted first, with 0 when there is no application service.
        post(new GenericEvent<int>(CellsPerBeatIndex, application ? application->getApplicationCellsPerBeatIndex() : 0));
        if (SequenceService* sequences = sequenceService()) sequences->selectInitialSequence(controller->cellGrid);
        // A copy: selectElement appends to the list it would read.
        const std::vector<long long> selection = controller->selectedCueIds;
        controller->selectElement(selection);
        return StateResult(ActionTransition, ACTIVE_STATE);
    }
    // A sequence may be chosen while the mode is inactive.
    case SelectSequence:
        if (auto e = as<GenericEvent<std::string>>(event)) controller->selectSequence(e->getData());
        break;
    default:
        break;
    }
    return StateResult(ActionNone);
}

// ---------------------------------------------------------------- active

StateResult ProgrammingModeController::ActiveState::processEvent(std::shared_ptr<Event> event) {
    ProgrammingModeController* controller = owner;
    SequenceService* sequences = sequenceService();
    const StateResult stay(ActionNone);
    switch (event->getSignal()) {
    case ProjectClosing:
        // Closing a project keeps the clipboard cue; leaving the mode below also drops it. The two
        // cases pass different thread counts to the thumbnail update.
        controller->selectedCueIds.clear();
        updateThumbnails(1);
        return StateResult(ActionTransition, INACTIVE_STATE);
    case ProgrammingModeLeft:
        controller->selectedCueIds.clear();
        controller->clipboardCue.reset();
        updateThumbnails(2);
        return StateResult(ActionTransition, INACTIVE_STATE);
    case ProjectLoaded:
        if (sequences) sequences->selectInitialSequence(controller->cellGrid);
        break;
    case ToggleLayerEnabled:
        // toggleEnabledLayer returns early on a null event or layer.
        toggleEnabledLayer(as<GenericEvent<int>>(event).get());
        break;
    case ToggleMicrophone:
        if (auto application = services().getApplication()) {
            application->setMicOn(!application->isMicOn());
            post(RefreshToolbar);
            post(SaveApplication);
        }
        break;
    case CreateSequence:
        if (auto e = as<GenericEvent<std::string>>(event)) createSequence(e->getData());
        break;
    case RemoveCues:
        if (auto e = as<GenericListEvent<long long>>(event)) removeCues(e->getList());
        break;
    case StartCueMove:
        // The drag starts return their own results, which may be a transition into a drag state.
        return startElementMove(as<GenericIdEvent<Coordinate>>(event).get());
    case StartCueCopyMove:
        return startCopyElementMove(as<GenericIdEvent<Coordinate>>(event).get());
    case DropNewVisual:
        return dropNewVisual(as<VisualSourceEvent>(event).get());
    case StartCueResize:
        return startResize();
    case SetCellsPerBeat:
        if (auto e = as<GenericEvent<int>>(event)) {
            // The index is stored, then the busy matrix is rebuilt and SequenceSelected is posted
            // so the views pick up the new grid.
            if (auto application = services().getApplication()) application->setCellsPerBeatIndex(e->getData());
            auto application = services().getApplicationService();
            Sequence* sequence = application ? application->getActiveProgrammingSequence() : nullptr;
            if (sequence && sequences) {
                sequences->resetBusyCellsMatrix(sequence, controller->cellGrid);
                post(new GenericPEvent<Sequence>(SequenceSelected, sequence));
            }
        }
        break;
    case SequenceGridDimensions:
        if (auto e = as<GenericEvent<VisualDimension>>(event)) controller->gridDimension = e->getData();
        break;
    case RenameSequence:
        if (auto e = as<GenericEvent<std::string>>(event)) renameSequence(e->getData());
        break;
    case AddVisualAfterSelected:
        if (auto e = as<VisualSourceEvent>(event)) addVisualAfterSelected(e.get());
        break;
    case AddVisualAsFullLayerCue:
        if (auto e = as<VisualSourceEvent>(event))
            if (sequences) sequences->addVisualInLayer(e.get());
        break;
    case AddVisualInNewLayer:
        if (auto e = as<VisualSourceEvent>(event)) addVisualAtPlaybackCell(e.get());
        break;
    case UpdateSequenceThumbnail:
        if (Sequence* sequence = programmingSequence())
            if (auto thumbnails = services().getSequenceThumbnailManager()) thumbnails->updateAsyncThumbnails(*sequence);
        break;
    case RequestNewSequenceName:
        // Proposes the next free name built on the base "Sequence" from the current sequence
        // names.
        post(new GenericEvent<std::string>(SequenceNameProposal, StringTools::getNextName(sequenceNames(), "Sequence")));
        break;
    case SelectSequence:
        if (auto e = as<GenericEvent<std::string>>(event)) controller->selectSequence(e->getData());
        break;
    case DuplicateSequence:
        duplicateSequence();
        break;
    case CopyCue:
    case MenuCopy:
        copyCue();
        break;
    case PasteCue:
    case MenuPaste:
        // Pastes a copy of the clipboard cue, placed with respect to the current selection and
        // grid.
        if (controller->clipboardCue && sequences)
            sequences->duplicateVisual(*controller->clipboardCue, controller->selectedCueIds, controller->cellGrid);
        break;
    case InsertCues:
        if (auto e = as<GenericEvent<std::vector<VisualPositionElement*>>>(event)) insertCues(e->getData());
        break;
    case ReplaceCues:
        if (auto e = as<GenericPairEvent<VisualPositionElement*, long long>>(event))
            replaceCue(e->getSecond(), e->getFirst());
        break;
    case CueSelectionChanged:
        // The settings commands post the cue as a single number: that form is theirs.
        if (auto e = as<GenericListEvent<long long>>(event)) {
            // Selection and resize start sizes are reset before the new ids are selected.
            clearSelection();
            controller->resizeStartSizes.clear();
            controller->resizeStartFull.clear();
            controller->selectElement(e->getList());
        }
        break;
    case CueSelectionCleared:
        clearSelection();
        break;
    case MoveCues:
        if (auto e = as<GenericPairEvent<std::vector<Coordinate>, std::vector<long long>>>(event))
            if (sequences) sequences->moveVisual(e->getSecond(), e->getFirst(), controller->cellGrid);
        break;
    case ResizeCues:
        // These come from the grid, from updateFullLayerVisuals and from resizeAdmitted alike.
        cueResize(as<SizeVisualElementsEvent>(event).get());
        break;
    case UpdateFullLayerCues:
        controller->updateFullLayerVisuals();
        break;
    case SequenceDeleted:
        if (sequences) sequences->removeCurrentSequence(controller->cellGrid);
        break;
    case CueVisualSettingsRestored:
    case SetCueVisualSettings:
        setCueVisualSettings(as<CueSettingsEvent>(event).get());
        break;
    case CueMixingSettingsRestored:
    case SetCueMixingSettings:
        setCueMixingSettings(as<CueSettingsEvent>(event).get());
        break;
    case SetCueEffectSettings:
        setCueEffectSettings(as<CueSettingsEvent>(event).get());
        break;
    case SetCueLayerOccupied:
        if (auto e = as<GenericIdEvent<bool>>(event)) setCueLayerOccupied(e->getId(), e->getData());
        break;
    case SetCueColor:
        if (auto e = as<GenericIdEvent<int>>(event)) {
            Sequence* sequence = programmingSequence();
            VisualPositionElement* cue = sequence ? sequence->getElement(e->getId()) : nullptr;
            if (!cue) break;
            // The new color is tried on a copy first: a refusal posts the old color, so the picker
            // shows it again.
            if (!SequenceRoom::admitsChange(sequence, {cue}, [&](VisualPositionElement& copy, size_t) {
                    copy.setColorValue(e->getData());
                })) {
                post(new GenericIdEvent<int>(CueColorChanged, e->getId(), cue->getColorValue()));
                break;
            }
            cue->setColorValue(e->getData());
            post(new GenericIdEvent<int>(CueColorChanged, e->getId(), e->getData()));
            post(SaveSequence);
        }
        break;
    default:
        break;
    }
    return stay;
}

void ProgrammingModeController::ActiveState::clearSelection() {
    // All three lists are cleared together, so their indexes stay aligned.
    owner->selectedCueIds.clear();
    owner->ghostPositions.clear();
    owner->startPositions.clear();
}

// ---------------------------------------------------------------- sequences

void ProgrammingModeController::ActiveState::createSequence(const std::string& name) {
    if (!acceptedSequenceName(name)) return;
    if (SequenceService* sequences = sequenceService()) sequences->createSequence(name, owner->cellGrid);
}

void ProgrammingModeController::ActiveState::renameSequence(const std::string& name) {
    Sequence* sequence = programmingSequence();
    // Renaming to the current name does nothing, so it is not reported as a name in use.
    if (!sequence || name == sequence->getName()) return;
    if (!acceptedSequenceName(name)) return;
    if (SequenceService* sequences = sequenceService()) sequences->renameCurrentSequence(name);
}

void ProgrammingModeController::ActiveState::duplicateSequence() {
    Sequence* sequence = programmingSequence();
    if (!sequence) return;
    // The proposed name carries the name of the sequence it copies.
    const std::string name =
        StringTools::getNextName(sequenceNames(), "Sequence") + " (Copy of " + sequence->getName() + ")";
    // The copied name came from a file: the new one is checked like a typed one.
    if (!acceptedSequenceName(name)) return;
    if (SequenceService* sequences = sequenceService()) sequences->duplicateSequence(name, owner->cellGrid);
}

// ---------------------------------------------------------------- cues

void ProgrammingModeController::ActiveState::addVisualAfterSelected(VisualSourceEvent* event) {
    ProgrammingModeController* controller = owner;
    // A new cue after the selection needs exactly one selected cue.
    if (controller->selectedCueIds.size() != 1) {
        postMessage(MESSAGE_ONE_CUE_SELECTED);
        return;
    }
    Sequence* sequence = programmingSequence();
    VisualPositionElement* selected = sequence ? sequence->getElement(controller->selectedCueIds[0]) : nullptr;
    SequenceService* sequences = sequenceService();
    if (!selected || !sequences) return;
    // The unique_ptr frees the new cue on every early return below.
    std::unique_ptr<VisualPositionElement> cue(sequences->createVisual(event));
    if (!cue) {
        postMessage(MESSAGE_INVALID_FILE);
        return;
    }
    if (selected->getVisualSettings().isLayerOccupied()) {
        postMessage(MESSAGE_CUE_AFTER_FULL_LAYER);
        return;
    }
    // Example: a selected cue starting at cell 8 for 4 cells puts the new cue at 12, in the same
    // layer, if enough cells there are free.
    const long end = (long)selected->getStartCell() + selected->getDurationInCells();
    if (!sequences->areCellsFree(end, selected->getLayerIndex(), cue->getDurationInCells(), controller->cellGrid)) {
        postMessage(MESSAGE_NO_FREE_CELLS);
        return;
    }
    cue->setStartCell(end);
    cue->setLayer(selected->getLayer());
    cue->setLayerIndex(selected->getLayerIndex());
    // A refused cue is dropped without a message.
    if (!SequenceRoom::admits(sequence, {cue.get()})) return;
    // The cue belongs to the add command the grid builds from this.
    post(new GenericPEvent<VisualPositionElement>(CreateAddVisualCommand, cue.release()));
}

void ProgrammingModeController::ActiveState::addVisualAtPlaybackCell(VisualSourceEvent* event) {
    SequenceService* sequences = sequenceService();
    if (!sequences) return;
    std::unique_ptr<VisualPositionElement> cue(sequences->createVisual(event));
    if (!cue) return;
    // The last playback cell stored by receiveEvent; the cue goes into the first layer with room
    // from there.
    const int cell = owner->playbackCell.load();
    cue->setStartCell(cell);
    Layer* layer = sequences->findFirstAvailableLayer(cell, cue->getDurationInCells(), owner->cellGrid);
    if (!layer) {
        // Posted as a message key string, not as a Message value.
        post(new GenericEvent<std::string>(ShowMessage, "addatcursor.noavailablelayer"));
        return;
    }
    cue->setLayer(layer);
    cue->setLayerIndex(layer->getIndex());
    if (!SequenceRoom::admits(programmingSequence(), {cue.get()})) return;
    post(new GenericPEvent<VisualPositionElement>(CreateAddVisualCommand, cue.release()));
}

void ProgrammingModeController::ActiveState::copyCue() {
    ProgrammingModeController* controller = owner;
    // Only a single cue can be copied.
    if (controller->selectedCueIds.size() != 1) {
        postMessage(MESSAGE_ONE_CUE_COPIED);
        return;
    }
    Sequence* sequence = programmingSequence();
    VisualPositionElement* cue = sequence ? sequence->getElement(controller->selectedCueIds[0]) : nullptr;
    if (!cue) return;
    // A full-layer cue is not copied.
    if (cue->getVisualSettings().isLayerOccupied()) {
        postMessage(MESSAGE_INFINITE_CUE_COPY);
        return;
    }
    // The clipboard holds its own clone and replaces any previous one.
    controller->clipboardCue.reset(cue->clone());
    post(CueClipboardFilled);
}

void ProgrammingModeController::ActiveState::insertCues(const std::vector<VisualPositionElement*>& cues) {
    Sequence* sequence = programmingSequence();
    if (!sequence || !sequenceService()) return;
    // The last check of every addition (an undo brings back what was removed
    // since): what is not saved must not be shown as part of the sequence.
    if (!SequenceRoom::admits(sequence, cues)) return;
    placeCues(cues);
}

void ProgrammingModeController::ActiveState::replaceCue(long long outId, VisualPositionElement* in) {
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    // A null incoming cue does nothing.
    if (!sequence || !sequences || !in) return;
    // Already in place: a refused undo left the undo stack a step back while
    // the cue stayed, and its redo must not add the cue a second time.
    if (sequence->getElement(in->getId())) return;
    // Judged whole before anything goes: an undo whose insertion was refused
    // after the removal would leave neither cue.
    SequenceRoom::Visuals out;
    if (VisualPositionElement* replaced = sequence->getElement(outId)) out.push_back(replaced);
    if (!SequenceRoom::admits(sequence, {in}, out)) return;
    // removeCues clears the selection, so placeCues leaves only the new cue selected.
    removeCues({outId});
    placeCues({in});
    // The selection is also posted, so the panels show the incoming cue.
    post(new GenericListEvent<long long>(CueSelectionChanged, {in->getId()}));
}

void ProgrammingModeController::ActiveState::removeCues(const std::vector<long long>& ids) {
    // The selection is cleared even when no sequence service removed anything.
    if (SequenceService* sequences = sequenceService()) sequences->removeVisual(ids, owner->cellGrid);
    clearSelection();
}

// Each cue is cloned into the layer its layer index names, then marked busy on the grid and
// appended to the selection.
void ProgrammingModeController::ActiveState::placeCues(const std::vector<VisualPositionElement*>& cues) {
    ProgrammingModeController* controller = owner;
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    if (!sequence || !sequences) return;
    std::vector<VisualPositionElement*> inserted;
    for (VisualPositionElement* cue : cues) {
        Layer* layer = cue ? sequence->getLayer(cue->getLayerIndex()) : nullptr;
        if (!layer) return;
        // The event keeps its cues: the layer takes a copy with the same id.
        VisualPositionElement* copy = cue->clone();
        layer->addElement(copy);
        sequences->updateBusyCellsMatrixAdd(copy, controller->cellGrid);
        controller->selectedCueIds.push_back(copy->getId());
        controller->ghostPositions.emplace_back(0, 0);
        controller->startPositions.emplace_back(copy->getStartCell(), copy->getLayerIndex());
        inserted.push_back(copy);
    }
    // Once all cues are in: full-layer cues are fitted, busy cells and the additions are posted,
    // then the sequence is saved and its thumbnail renewed.
    post(UpdateFullLayerCues);
    postBusyCells(controller->cellGrid, sequence);
    post(new GenericListPEvent<VisualPositionElement>(CuesAdded, inserted));
    post(SaveSequence);
    post(UpdateSequenceThumbnail);
}

void ProgrammingModeController::ActiveState::cueResize(const SizeVisualElementsEvent* event) {
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    if (!event || !sequence || !sequences) return;
    const std::vector<long long>& ids = event->getElementIds();
    // Each size's width is the start cell and its height the duration.
    const std::vector<SizeI>& sizes = event->getSizes();
    // Taken at once: the resize posts further resizes of its own.
    const bool admitted = std::exchange(owner->resizeAdmitted, false);
    std::vector<VisualPositionElement*> cues = cuesOf(*sequence, ids);
    // A missing cue or too few sizes drops the whole resize.
    if (cues.size() != ids.size() || sizes.size() < ids.size()) return;
    // Longer numbers take more of the sequence file.
    if (!admitted && !SequenceRoom::admitsChange(sequence, cues, [&](VisualPositionElement& copy, size_t i) {
            copy.setStartCell(sizes[i].width);
            copy.setDurationInCells(sizes[i].height);
        })) {
        // A refusal reposts the ids, so the grid redraws the cues at their old sizes.
        post(new GenericListEvent<long long>(CuesSizeChanged, ids));
        return;
    }
    for (size_t i = 0; i < cues.size(); ++i) {
        VisualPositionElement* cue = cues[i];
        // Unmarked before the change and marked after it, so the busy matrix holds the new span
        // only.
        sequences->updateBusyCellsMatrixRemove(cue, owner->cellGrid);
        cue->setStartCell(sizes[i].width);
        cue->setDurationInCells(sizes[i].height);
        sequences->updateBusyCellsMatrixAdd(cue, owner->cellGrid);
        post(new GenericListEvent<long long>(CuesSizeChanged, ids));
        // With a single cue the occupancy panel, addressed as id 0, is refreshed too.
        if (ids.size() == 1)
            post(new GenericIdEvent<bool>(CueLayerOccupancy, 0, cue->getVisualSettings().isLayerOccupied()));
    }
    post(UpdateFullLayerCues);
    post(SaveSequence);
    postBusyCells(owner->cellGrid, sequence);
    post(UpdateSequenceThumbnail);
}

void ProgrammingModeController::ActiveState::toggleEnabledLayer(const GenericEvent<int>* event) {
    Sequence* sequence = programmingSequence();
    // The event's data is a layer index; with no such layer nothing changes.
    Layer* layer = event && sequence ? sequence->getLayer(event->getData()) : nullptr;
    if (!layer) return;
    // The flag is flipped, saved and then posted with the layer's id.
    layer->setEnabled(!layer->isEnabled());
    post(SaveSequence);
    post(new GenericIdEvent<bool>(LayerEnabledChanged, layer->getId(), layer->isEnabled()));
}

// ---------------------------------------------------------------- settings

// The cues a settings event is for: the selection when the event's cue is in
// it (a panel edits every selected cue), else the event's cue alone (an undo
// after the selection moved on still reaches the cue it was made for).
std::vector<long long> ProgrammingModeController::ActiveState::settingsTargets(const CueSettingsEvent& event) {
    const std::vector<long long>& selected = owner->selectedCueIds;
    if (std::find(selected.begin(), selected.end(), event.getElementId()) != selected.end()) return selected;
    return {event.getElementId()};
}

void ProgrammingModeController::ActiveState::resizeAdmitted(long long id, const SizeI& place) {
    // The flag is set only while this resize is posted, telling cueResize it was already admitted
    // as part of a settings change.
    owner->resizeAdmitted = true;
    post(new SizeVisualElementsEvent(ResizeCues, {id}, {place}));
    owner->resizeAdmitted = false;
}

void ProgrammingModeController::ActiveState::setCueVisualSettings(CueSettingsEvent* event) {
    ProgrammingModeController* controller = owner;
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    if (!event || !sequence) return;
    const VisualSettingsDto& wanted = event->getVisualSettings();
    const PatternSettingsDto& wantedPattern = event->getPatternSettings();
    int fontIndex = wantedPattern.getFontIndex();
    std::string fontName = wantedPattern.getFontName();
    // With the script service, the name decides the index and the name is then taken back from
    // that index, so the two agree.
    if (controller->trellScriptService) {
        fontIndex = controller->trellScriptService->getFontIndexForName(fontName);
        fontName = controller->trellScriptService->getFontNameForIndex(fontIndex);
    }
    // Every setting but the layer flag, which the grid follows, and the text,
    // which each pattern takes or keeps on its own.
    auto apply = [&](VisualPositionElement& cue) {
        VisualSettings& settings = cue.getVisualSettings();
        settings.setPlayMode(wanted.getPlayMode());
        settings.setPlayTimes(wanted.getPlayTimes());
        settings.setZoneId(wanted.getZoneId());
        if (auto* pattern = dynamic_cast<PatternFile*>(&cue)) {
            PatternSettings& own = pattern->getPatternSettings();
            own.setRotation(wantedPattern.getRotation());
            own.setShape(wantedPattern.getShape());
            own.setColors(wantedPattern.getColors());
            own.setFontIndex(fontIndex);
            own.setFontName(fontName);
        }
    };
    // The whole sequence length, not the length excluding full-layer cues.
    const int length = sequence->getDurationInCells();
    std::vector<VisualPositionElement*> cues = cuesOf(*sequence, settingsTargets(*event));
    // A cue alone in its layer that is asked to fill it.
    auto becomesFull = [&](const VisualPositionElement& cue) {
        return wanted.isLayerOccupied() && !cue.getVisualSettings().isLayerOccupied() && cue.getLayer() &&
               cue.getLayer()->canBeOccupiedBy(cue.getId());
    };
    // Where an undone fill puts a cue back, once it no longer fills its layer.
    const std::map<long long, SizeI>& restored = event->getPlacesToRestore();
    auto placeToRestore = [&](const VisualPositionElement& cue) -> const SizeI* {
        if (wanted.isLayerOccupied()) return nullptr;
        auto found = restored.find(cue.getId());
        return found == restored.end() ? nullptr : &found->second;
    };
    // A zone of a longer name, longer numbers, a cue made full-layer with the
    // whole layer's cells or put back where it was: more of the sequence file,
    // in one change.
    if (!SequenceRoom::admitsChange(sequence, cues, [&](VisualPositionElement& copy, size_t i) {
            apply(copy);
            if (const SizeI* place = placeToRestore(*cues[i])) {
                copy.getVisualSettings().setLayerOccupied(false);
                copy.setStartCell(place->width);
                copy.setDurationInCells(place->height);
            }
            if (!becomesFull(*cues[i])) return;
            copy.getVisualSettings().setLayerOccupied(true);
            copy.setStartCell(0);
            copy.setDurationInCells(length);
        })) {
        // On refusal nothing changes and the panel is reset to the cue as it is.
        showSettingsOf(*sequence, event->getElementId());
        return;
    }
    bool textRefused = false;
    for (VisualPositionElement* cue : cues) {
        const long long id = cue->getId();
        apply(*cue);
        VisualSettings& settings = cue->getVisualSettings();
        const bool wasFull = settings.isLayerOccupied();
        bool full = wasFull;
        // Clearing the wish clears the flag; asking for it sets the flag only where becomesFull
        // holds, so other cues keep theirs.
        if (!wanted.isLayerOccupied())
            full = false;
        else if (becomesFull(*cue))
            full = true;
        if (full != wasFull && sequences) {
            // The grid follows the flag: a full cue holds its whole row.
            sequences->updateBusyCellsMatrixRemove(cue, controller->cellGrid);
            settings.setLayerOccupied(full);
            sequences->updateBusyCellsMatrixAdd(cue, controller->cellGrid);
        } else {
            settings.setLayerOccupied(full);
        }
        // Admitted above with the flag: refused alone, a resize would leave a
        // full-layer cue that does not fill its layer, or an undone fill that
        // keeps the fill's cells.
        const SizeI* place = placeToRestore(*cue);
        // Example: a cue at cell 4 for 6 cells filling a 20-cell sequence records (4, 6) in the
        // event and is resized to (0, 20).
        if (full && !wasFull && (cue->getStartCell() != 0 || cue->getDurationInCells() != length)) {
            event->getPlacesBeforeFill()[id] = SizeI(cue->getStartCell(), cue->getDurationInCells());
            resizeAdmitted(id, SizeI(0, length));
        } else if (place && (cue->getStartCell() != place->width || cue->getDurationInCells() != place->height)) {
            resizeAdmitted(id, *place);
        }

        // Each cue gets its own copy of the request, reposted as changed.
        auto changed = new CueSettingsEvent(*event);
        if (auto* pattern = dynamic_cast<PatternFile*>(cue)) {
            PatternSettings& own = pattern->getPatternSettings();
            const std::string& text = wantedPattern.getText();
            // Another text may take more of the sequence file (its length, the characters written escaped).
            if (text == own.getText() || SequenceRoom::admits(sequence, {withText(*pattern, text).get()}, {cue}))
                own.setText(text);
            else
                textRefused = true;
            // Built from the pattern as it is, so a refused text comes back as the kept one.
            changed->setPatternSettings(PatternSettingsDto(own));
        }
        changed->setSignal(CueVisualSettingsChanged);
        post(changed);
    }
    // The panel is reset once, after all cues, if any text was refused.
    if (textRefused) showSettingsOf(*sequence, event->getElementId());
}

void ProgrammingModeController::ActiveState::setCueMixingSettings(CueSettingsEvent* event) {
    Sequence* sequence = programmingSequence();
    if (!event || !sequence) return;
    const MixingSettingsDto& wanted = event->getMixingSettings();
    auto apply = [&](VisualPositionElement& cue) {
        MixingSettings& settings = cue.getMixingSettings();
        settings.setCopyMode(wanted.getCopyMode());
        settings.setMaskMode(wanted.getMaskMode());
        settings.setMaskFilterType(wanted.getMaskFilterType());
        settings.setMaskCenter(wanted.getMaskCenter());
        settings.setMaskOffset(wanted.getMaskOffset());
        settings.setMaskWidth(wanted.getMaskWidth());
        settings.setMaskSlope(wanted.getMaskSlope());
        settings.setTransparency(wanted.getTransparency());
        // Parameters 0, 1 and 2 of the RGB effect take the red, green and blue values.
        settings.getRGBEffect().setParam(0, wanted.getEffectR());
        settings.getRGBEffect().setParam(1, wanted.getEffectG());
        settings.getRGBEffect().setParam(2, wanted.getEffectB());
    };
    std::vector<VisualPositionElement*> cues = cuesOf(*sequence, settingsTargets(*event));
    // All cues are judged as one change: either every cue is changed or none.
    if (!SequenceRoom::admitsChange(sequence, cues, [&](VisualPositionElement& copy, size_t) { apply(copy); })) {
        showSettingsOf(*sequence, event->getElementId());
        return;
    }
    for (VisualPositionElement* cue : cues) {
        apply(*cue);
        auto changed = new CueSettingsEvent(*event);
        changed->setSignal(CueMixingSettingsChanged);
        post(changed);
    }
}

void ProgrammingModeController::ActiveState::setCueEffectSettings(CueSettingsEvent* event) {
    Sequence* sequence = programmingSequence();
    if (!event || !sequence) return;
    // Every target cue is given the event's effect.
    const std::shared_ptr<VisualEffect>& effect = event->getEffectSettings().getEffect();
    std::vector<VisualPositionElement*> cues = cuesOf(*sequence, settingsTargets(*event));
    // The effect is tried on copies first; a refusal resets the panel.
    if (!SequenceRoom::admitsChange(sequence, cues,
                                    [&](VisualPositionElement& copy, size_t) { copy.setEffect(effect); })) {
        showSettingsOf(*sequence, event->getElementId());
        return;
    }
    for (VisualPositionElement* cue : cues) {
        cue->setEffect(effect);
        auto changed = new CueSettingsEvent(*event);
        changed->setSignal(CueEffectSettingsChanged);
        post(changed);
    }
}

void ProgrammingModeController::ActiveState::setCueLayerOccupied(long long id, bool occupied) {
    Sequence* sequence = programmingSequence();
    VisualPositionElement* cue = sequence ? sequence->getElement(id) : nullptr;
    if (!cue) return;
    // The flag is set on the cue directly and then posted for that id.
    cue->getVisualSettings().setLayerOccupied(occupied);
    post(new GenericIdEvent<bool>(CueFullLayerChanged, id, occupied));
    // The occupancy panel, addressed as id 0, is updated only when this cue is the one selected.
    if (owner->selectedCueIds.size() == 1 && owner->selectedCueIds[0] == id)
        post(new GenericIdEvent<bool>(CueLayerOccupancy, 0, occupied));
}
