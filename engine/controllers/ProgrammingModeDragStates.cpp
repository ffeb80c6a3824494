/*
 * Carries the programming-mode controller through its drag states. An active-state start method
 * records what a drag needs, such as the grabbed cue, the grab offset in cells, the start sizes or
 * the cue to drop, and then transitions to the moving, copy, resizing or adding state. Each of
 * these states follows the drag events by changing the cues in place and keeping the busy-cell
 * matrix in step. On release it posts a command event (move, add, resize or replace) or puts the
 * cues back, then returns to the active state, to which it hands every signal it does not handle.
 * selectedCueIds, startPositions and ghostPositions are read by index as parallel lists.
 */
#include "controllers/ProgrammingModeController.h"

#include <algorithm>

#include "controllers/ControllerEvents.h"
#include "core/EventBus.h"
#include "core/OwnedEvents.h"
#include "core/ServiceManager.h"
#include "model/CueReplacementEvent.h"
#include "model/IDGenerator.h"
#include "model/Layer.h"
#include "model/ResizeVisualElementsEvent.h"
#include "model/Sequence.h"
#include "model/VisualPositionElement.h"
#include "model/VisualSourceEvent.h"
#include "services/SequenceRoom.h"
#include "services/SequenceService.h"

using ControllerEvents::as;

// The drags on the cell grid: moving, copying and resizing cues and dropping
// new visuals. Positions arrive in pixels of the grid's scene.

namespace {

void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }
SequenceService* sequenceService() { return T_StaticSingleton<ServiceManager>::Instance().getSequenceService().get(); }

// Reports the grid's width and the sequence's length in cells after the busy cells change; the
// sequence must not be null.
void postBusyCells(CellGridFreeIndicator& grid, Sequence* sequence) {
    post(new GenericPairEvent<int, int>(BusyCellsChanged, grid.getWidth(), sequence->getDurationInCells()));
}

// Results of a state step: stay in the current state, go to the active state, or hand the event to
// the active state for signals a drag state does not handle itself.
const StateResult kStay(ActionNone);
const StateResult kToActive(ActionTransition, ProgrammingModeController::ACTIVE_STATE);
const StateResult kHandOn(ActionDelegate, ProgrammingModeController::ACTIVE_STATE);

// Why a drag step was held back at an edge of the grid.
enum EdgeCode { NoEdge = 0, BelowFirstLayer = 1, BeyondLastLayer = 2, BeforeFirstCell = 3 };

}  // namespace

// The grid's geometry; a size of 0 (before the grid told its own) counts as 1.
static int cellWidthOf(const VisualDimension& d) { return d.getCellWidth() > 0 ? d.getCellWidth() : 1; }
static int cellHeightOf(const VisualDimension& d) { return d.getCellHeight() > 0 ? d.getCellHeight() : 1; }

// Maps a scene position to a start cell and a layer by integer division. For example, with cells
// 20 px wide, a divider of 4 and cells 30 px high, (130, 45) gives column 6, so cell 24, and layer
// 1.
void ProgrammingModeController::sceneToCellLayer(Coordinate position, Coordinate& out) {
    out = Coordinate(position.x / cellWidthOf(gridDimension) * gridDimension.getCellNumberDivider(),
                     position.y / cellHeightOf(gridDimension));
}

// Writes positions back to the selected cues by index: entry i goes to selectedCueIds[i], x as
// start cell and y as layer. Entries past the shorter list are ignored, ids no longer in the
// sequence are skipped, and setters run only on a change.
void ProgrammingModeController::setNewCoordinatesToSelectedElement(const std::vector<Coordinate>& positions) {
    Sequence* sequence = programmingSequence();
    if (!sequence) return;
    for (size_t i = 0; i < selectedCueIds.size() && i < positions.size(); ++i) {
        VisualPositionElement* cue = sequence->getElement(selectedCueIds[i]);
        if (!cue) continue;
        // Only the index: the cue stays in its layer's list until the sequence service moves it.
        if (cue->getStartCell() != positions[i].x) cue->setStartCell(positions[i].x);
        if (cue->getLayerIndex() != positions[i].y) cue->setLayerIndex(positions[i].y);
    }
}

// Asks the room check whether the selected cues, at the cells the drag left them in, still fit. It
// compares them with copies that the lambda puts back at the start position of the same index; a
// copy with no start position is left as it is. With no sequence the drag counts as fitting.
bool ProgrammingModeController::dragFits() {
    Sequence* sequence = programmingSequence();
    if (!sequence) return true;
    std::vector<VisualPositionElement*> cues;
    for (long long id : selectedCueIds) cues.push_back(sequence->getElement(id));
    return SequenceRoom::admitsMade(sequence, cues, [&](VisualPositionElement& copy, size_t i) {
        if (i >= startPositions.size()) return;
        copy.setStartCell(startPositions[i].x);
        copy.setLayerIndex(startPositions[i].y);
    });
}

// Puts the selected cues' present cells back in the busy matrix, which the moving state emptied of
// them on entering; this runs on ExitState of both drag states.
void ProgrammingModeController::updateExitCellMatrix() {
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    if (!sequence || !sequences) return;
    for (long long id : selectedCueIds) {
        VisualPositionElement* cue = sequence->getElement(id);
        if (!cue) return;
        sequences->updateBusyCellsMatrixAdd(cue, cellGrid);
    }
}

// Moves the selection one drag step, measuring the shift from where the grabbed cue stands now,
// since each step already moved the cues. For example, with a grab offset of 2 and the grabbed cue
// at cell 10, a cursor on cell 15 shifts every cue by 3 cells. Cues are moved even onto taken
// cells; freeness only picks the ghost event, and the release checks again.
void ProgrammingModeController::cueMoveGhostElement(const GenericEvent<Coordinate>* event) {
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    if (!event || !sequence || !sequences) return;
    Coordinate cursor;
    sceneToCellLayer(event->getData(), cursor);
    VisualPositionElement* grabbed = sequence->getElement(grabbedCueId);
    if (!grabbed) return;
    const int cellShift = cursor.x - grabOffset - grabbed->getStartCell();
    const int layerShift = cursor.y - grabbed->getLayerIndex();

    std::vector<Coordinate> proposals, unclamped;
    int layerCode = NoEdge, cellCode = NoEdge;
    for (long long id : selectedCueIds) {
        VisualPositionElement* cue = sequence->getElement(id);
        Coordinate place = cue ? Coordinate(cue->getStartCell() + cellShift, cue->getLayerIndex() + layerShift)
                               : Coordinate();
        unclamped.push_back(place);
        // Layers are held within 0..grid height and cells at 0 and above; the codes record the
        // edge reached, and a later cue overwrites an earlier cue's code.
        if (place.y < 0) {
            place.y = 0;
            layerCode = BelowFirstLayer;
        } else if (place.y > cellGrid.getHeight()) {
            place.y = cellGrid.getHeight();
            layerCode = BeyondLastLayer;
        }
        if (place.x < 0) {
            place.x = 0;
            cellCode = BeforeFirstCell;
        }
        proposals.push_back(place);
    }
    const bool clamped = layerCode != NoEdge || cellCode != NoEdge;
    if (clamped) {
        // The selection keeps its shape: it stops along an axis as soon as one
        // of its cues reaches the edge of the grid on that axis.
        proposals = unclamped;
        // On a stopped axis every cue keeps its ghost position from the previous step, for example
        // all x values when any cue would start before cell 0. Entries past ghostPositions keep
        // the raw shift.
        for (size_t i = 0; i < proposals.size() && i < ghostPositions.size(); ++i) {
            if (cellCode != NoEdge) proposals[i].x = ghostPositions[i].x;
            if (layerCode != NoEdge) proposals[i].y = ghostPositions[i].y;
        }
    }
    const bool free = sequences->areCellsFree(proposals, selectedCueIds, cellGrid);
    setNewCoordinatesToSelectedElement(proposals);
    // ghostPositions is the base a later clamped step falls back to, and it is what the release
    // checks and commits.
    ghostPositions = proposals;

    // The ghost event reports the first cue's offset from its start: a cue started at (4, 1) and
    // proposed at (7, 2) gives (3, 1). No event is sent while that offset is zero.
    if (!proposals.empty() && !startPositions.empty()) {
        const int cellOffset = proposals[0].x - startPositions[0].x;
        const int layerOffset = proposals[0].y - startPositions[0].y;
        if (cellOffset != 0 || layerOffset != 0)
            post(new GenericPairEvent<int, int>(free ? CueGhostShown : CueGhostHidden, cellOffset, layerOffset));
    }
    postBusyCells(cellGrid, sequence);
    // The scroll request carries the layer and cell edge codes; each is NoEdge when that axis was
    // not stopped.
    if (clamped) post(new GenericPairEvent<int, int>(ScrollGridToGhost, layerCode, cellCode));
}

// ---------------------------------------------------------------- starts (active state)

StateResult ProgrammingModeController::ActiveState::startElementMove(const GenericIdEvent<Coordinate>* event) {
    // Needs a selection and a grabbed cue found in the sequence, else the state stays active. The
    // grab offset keeps the distance between pointer and cue start: grabbing a cue that starts at
    // cell 10 on cell 12 gives 2.
    ProgrammingModeController* controller = owner;
    if (!event || controller->selectedCueIds.empty()) return kStay;
    controller->grabbedCueId = event->getId();
    Sequence* sequence = programmingSequence();
    VisualPositionElement* grabbed = sequence ? sequence->getElement(controller->grabbedCueId) : nullptr;
    if (!grabbed) return kStay;
    Coordinate cell;
    controller->sceneToCellLayer(event->getData(), cell);
    controller->grabOffset = cell.x - grabbed->getStartCell();
    return StateResult(ActionTransition, MOVING_STATE);
}

// Starts a copy drag from a clone of the grabbed cue. The room check comes before the selection is
// cleared, so a refused copy leaves everything as it was. The clone gets a new id and is inserted
// through InsertCues. Once found in the sequence, it becomes the only selected cue, with its start
// position and a placeholder ghost entry.
StateResult ProgrammingModeController::ActiveState::startCopyElementMove(const GenericIdEvent<Coordinate>* event) {
    ProgrammingModeController* controller = owner;
    if (!event) return kStay;
    controller->grabbedCueId = event->getId();
    Sequence* sequence = programmingSequence();
    VisualPositionElement* grabbed = sequence ? sequence->getElement(controller->grabbedCueId) : nullptr;
    if (!grabbed) return kStay;
    std::unique_ptr<VisualPositionElement> copy(grabbed->clone());
    if (!SequenceRoom::admits(sequence, {copy.get()})) return kStay;
    // The three selection lists go together: the copy alone is selected.
    clearSelection();
    copy->setId(T_StaticSingleton<IDGenerator>::Instance().getNextId());
    controller->grabbedCueId = copy->getId();
    Coordinate cell;
    controller->sceneToCellLayer(event->getData(), cell);
    controller->grabOffset = cell.x - copy->getStartCell();
    const long long copyId = copy->getId();
    OwnedListEvent<VisualPositionElement>::List inserted;
    inserted.push_back(std::move(copy));
    // Handled here before the move to the copy state.
    post(new OwnedListEvent<VisualPositionElement>(InsertCues, std::move(inserted)));
    VisualPositionElement* placed = sequence->getElement(copyId);
    clearSelection();
    if (!placed) return kStay;
    controller->selectedCueIds.push_back(copyId);
    controller->ghostPositions.emplace_back(0, 0);
    controller->startPositions.emplace_back(placed->getStartCell(), placed->getLayerIndex());
    return StateResult(ActionTransition, COPY_STATE);
}

// Records each selected cue's start cell (in SizeI width), duration (in height) and layer-occupied
// flag, by index with selectedCueIds. A cue that is not found gets a default size and false, so
// later indexes still match.
StateResult ProgrammingModeController::ActiveState::startResize() {
    ProgrammingModeController* controller = owner;
    Sequence* sequence = programmingSequence();
    if (controller->selectedCueIds.empty() || !sequence) return kStay;
    controller->resizeStartSizes.clear();
    controller->resizeStartFull.clear();
    for (long long id : controller->selectedCueIds) {
        VisualPositionElement* cue = sequence->getElement(id);
        controller->resizeStartSizes.push_back(cue ? SizeI(cue->getStartCell(), cue->getDurationInCells()) : SizeI());
        controller->resizeStartFull.push_back(cue && cue->getVisualSettings().isLayerOccupied());
    }
    return StateResult(ActionTransition, RESIZING_STATE);
}

// The sequence service builds the new cue from the dragged source. The controller holds it in
// droppedCue until the drop, and stays active when nothing was built.
StateResult ProgrammingModeController::ActiveState::dropNewVisual(VisualSourceEvent* event) {
    SequenceService* sequences = sequenceService();
    if (!event || !sequences) return kStay;
    owner->droppedCue.reset(sequences->createVisual(event));
    return owner->droppedCue ? StateResult(ActionTransition, ADDING_STATE) : kStay;
}

// ---------------------------------------------------------------- moving

StateResult ProgrammingModeController::followCueDrag(const std::shared_ptr<Event>& event,
                                                     const std::function<void()>& released) {
    // Shared by the moving and copy states. A drag step moves the ghost; the release runs the
    // state's own end handler before going back to the active state; leaving the state returns the
    // selection's cells to the busy matrix. Any other signal goes to the active state.
    switch (event->getSignal()) {
    case ExitState:
        updateExitCellMatrix();
        return kStay;
    case CueDragged:
        cueMoveGhostElement(as<GenericEvent<Coordinate>>(event).get());
        return kStay;
    case CueMoveEnded:
        released();
        return kToActive;
    default:
        return kHandOn;
    }
}

StateResult ProgrammingModeController::MovingState::processEvent(std::shared_ptr<Event> event) {
    ProgrammingModeController* controller = owner;
    if (event->getSignal() != EnterState) return controller->followCueDrag(event, [this] { moveElementEnded(); });
    controller->refillStartPositions();
    // The moved cues must not collide with their own old cells.
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    for (long long id : controller->selectedCueIds) {
        VisualPositionElement* cue = sequence ? sequence->getElement(id) : nullptr;
        if (cue && sequences) sequences->updateBusyCellsMatrixRemove(cue, controller->cellGrid);
    }
    return kStay;
}

// A move is committed only if the ghost cells are free and the sequence still fits. The command
// gets ids, start positions and ghost positions by index, with the cues already standing at the
// ghosts. Otherwise the cues go back to their start positions and CuesMoved is posted with their
// ids.
void ProgrammingModeController::MovingState::moveElementEnded() {
    ProgrammingModeController* controller = owner;
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    if (!sequence || !sequences) return;
    if (sequences->areCellsFree(controller->ghostPositions, controller->selectedCueIds, controller->cellGrid) &&
        controller->dragFits()) {
        post(new GenericTripletEvent<std::vector<long long>, std::vector<Coordinate>, std::vector<Coordinate>>(
            CreateMoveCueCommand, controller->selectedCueIds, controller->startPositions, controller->ghostPositions));
    } else {
        controller->setNewCoordinatesToSelectedElement(controller->startPositions);
        post(new GenericListEvent<long long>(CuesMoved, controller->selectedCueIds));
    }
    postBusyCells(controller->cellGrid, sequence);
}

// ---------------------------------------------------------------- copying

StateResult ProgrammingModeController::CopyState::processEvent(std::shared_ptr<Event> event) {
    ProgrammingModeController* controller = owner;
    if (event->getSignal() != EnterState) return controller->followCueDrag(event, [this] { moveCopyElementEnded(); });
    // Unlike the moving state, this state does not take the copy's own cells out of the busy
    // matrix on entry.
    if (!controller->selectedCueIds.empty()) controller->refillStartPositions();
    return kStay;
}

// Turns the dragged temporary copy into an addition posted as a command. A clone with a fresh id
// is taken at the dragged place, and the temporary copy is moved to the ghost positions through
// the service and then removed. The clone is posted only if the cells were free and the room check
// passes with the clone replacing the temporary copy. The busy matrix is then rebuilt from the
// whole sequence.
void ProgrammingModeController::CopyState::moveCopyElementEnded() {
    ProgrammingModeController* controller = owner;
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    if (!sequence || !sequences || controller->selectedCueIds.empty()) return;
    VisualPositionElement* copy = sequence->getElement(controller->selectedCueIds[0]);
    if (!copy) return;
    // Made before anything moves: it keeps the dragged start and layer.
    std::unique_ptr<VisualPositionElement> added(copy->clone());
    added->setId(T_StaticSingleton<IDGenerator>::Instance().getNextId());
    const bool free = sequences->areCellsFree(controller->ghostPositions, controller->selectedCueIds, controller->cellGrid);
    // In place of the copy dragged so far: at another cell it may take a few more bytes.
    const bool saved = free && SequenceRoom::admits(sequence, {added.get()}, {copy});
    const std::vector<long long> ids = controller->selectedCueIds;
    sequences->moveVisual(ids, controller->ghostPositions, controller->cellGrid);
    // The temporary copy goes again; only the undoable addition stays.
    post(new GenericListEvent<long long>(RemoveCues, ids));
    // The cue belongs to the add command the grid builds from this.
    if (saved) post(new GenericPEvent<VisualPositionElement>(CreateAddVisualCommand, added.release()));
    sequences->resetBusyCellsMatrix(sequence, controller->cellGrid);
    postBusyCells(controller->cellGrid, sequence);
}

// ---------------------------------------------------------------- resizing

StateResult ProgrammingModeController::ResizingState::processEvent(std::shared_ptr<Event> event) {
    ProgrammingModeController* controller = owner;
    SequenceService* sequences = sequenceService();
    switch (event->getSignal()) {
    case EnterState:
    case ExitState:
        return kStay;
    // Each resize step goes straight to the sequence service with the event's integer:
    // CueResizeDragged goes to cueResizeLeft and CueResizeApplied to cueResizeRight. A payload of
    // another type, an empty selection or a missing service does nothing.
    case CueResizeDragged:
    case CueResizeApplied:
        if (auto e = as<GenericEvent<int>>(event)) {
            if (controller->selectedCueIds.empty() || !sequences) return kStay;
            if (event->getSignal() == CueResizeDragged)
                sequences->cueResizeLeft(controller->selectedCueIds, e->getData(), controller->cellGrid);
            else
                sequences->cueResizeRight(controller->selectedCueIds, e->getData(), controller->cellGrid);
        }
        return kStay;
    case CueResizeEnded: {
        Sequence* sequence = programmingSequence();
        if (controller->selectedCueIds.empty() || !sequence || !sequences) return kStay;
        // These lists stay index-aligned with each other, not with selectedCueIds, since cues gone
        // from the sequence are skipped. For example, a cue that started at cell 8 with 4 cells
        // and now starts at 6 with 6 gives before (8, 4) and after (6, 6).
        std::vector<long long> ids;
        std::vector<SizeI> before, after;
        std::vector<VisualPositionElement*> cues;
        std::vector<bool> wasFull;
        for (size_t i = 0; i < controller->selectedCueIds.size() && i < controller->resizeStartSizes.size(); ++i) {
            VisualPositionElement* cue = sequence->getElement(controller->selectedCueIds[i]);
            if (!cue) continue;
            ids.push_back(cue->getId());
            before.push_back(controller->resizeStartSizes[i]);
            after.emplace_back(cue->getStartCell(), cue->getDurationInCells());
            cues.push_back(cue);
            wasFull.push_back(i < controller->resizeStartFull.size() && controller->resizeStartFull[i]);
        }
        // The drag resized the cues as it went: measured against where they
        // started, longer numbers must still fit in the sequence file.
        if (!SequenceRoom::admitsMade(sequence, cues, [&](VisualPositionElement& copy, size_t i) {
                copy.setStartCell(before[i].width);
                copy.setDurationInCells(before[i].height);
                copy.getVisualSettings().setLayerOccupied(wasFull[i]);
            })) {
            // Back to where the drag started, full-layer flags included: all
            // cells are let go before any is taken, as the cues may overlap,
            // and each flag is back before its cue's cells are taken, as it
            // says whether the cue holds its cells or its whole row.
            for (VisualPositionElement* cue : cues) sequences->updateBusyCellsMatrixRemove(cue, controller->cellGrid);
            // flagged keeps only the indexes whose full-layer flag had to be turned back, so only
            // those are announced.
            std::vector<size_t> flagged;
            for (size_t i = 0; i < cues.size(); ++i) {
                cues[i]->setStartCell(before[i].width);
                cues[i]->setDurationInCells(before[i].height);
                VisualSettings& settings = cues[i]->getVisualSettings();
                if (settings.isLayerOccupied() == wasFull[i]) continue;
                settings.setLayerOccupied(wasFull[i]);
                flagged.push_back(i);
            }
            for (VisualPositionElement* cue : cues) sequences->updateBusyCellsMatrixAdd(cue, controller->cellGrid);
            post(new GenericListEvent<long long>(CuesSizeChanged, ids));
            postBusyCells(controller->cellGrid, sequence);
            // Announced as the drag announced the change.
            for (size_t i : flagged) post(new GenericIdEvent<bool>(SetCueLayerOccupied, ids[i], wasFull[i]));
            return kToActive;
        }
        post(new ResizeVisualElementsEvent(CreateResizeCueCommand, ids, before, after));
        return kToActive;
    }
    default:
        return kHandOn;
    }
}

// ---------------------------------------------------------------- dropping

StateResult ProgrammingModeController::AddingState::processEvent(std::shared_ptr<Event> event) {
    ProgrammingModeController* controller = owner;
    switch (event->getSignal()) {
    case EnterState:
        return kStay;
    case ExitState:
        // A drag that left the grid adds nothing.
        controller->droppedCue.reset();
        controller->dropTargetCue = nullptr;
        return kStay;
    case VisualDragMoved:
        if (auto e = as<GenericEvent<Coordinate>>(event)) {
            Sequence* sequence = programmingSequence();
            if (!sequence) return kStay;
            controller->dragPosition = e->getData();
            controller->dropTargetCue = nullptr;
            Coordinate place;
            // The drop target is the cue the sequence gives for the cell and layer under the
            // pointer; there is none while the pointer is on the header column.
            if (elementPositionForCoordinates(controller->dragPosition, place))
                controller->dropTargetCue = sequence->getElement(place.x, place.y);
        }
        return kStay;
    case VisualDragEntered:
        // The accept or refuse answer is worked out from the last position a VisualDragMoved
        // stored.
        draggingVisual(as<LoadedEvent>(event).get());
        return kStay;
    case VisualDropped:
        dropDone();
        return kToActive;
    case VisualDragLeft:
        return kToActive;
    default:
        return kHandOn;
    }
}

// Unlike sceneToCellLayer, column 0 is the header and gives no position. Column c maps to cell (c
// - 1) times the divider, and the row is clamped to 0..MaxLayerIndex. For example, with cells 20
// px wide and a divider of 4, x = 65 is column 3 and cell 8, and any x below 20 returns false.
bool ProgrammingModeController::AddingState::elementPositionForCoordinates(const Coordinate& position, Coordinate& out) {
    const VisualDimension& grid = owner->gridDimension;
    const int column = position.x / cellWidthOf(grid);
    // The first column is the layers' header.
    if (column <= 0) return false;
    const int row = position.y / cellHeightOf(grid);
    out = Coordinate((column - 1) * grid.getCellNumberDivider(),
                     std::clamp(row, 0, (int)VisualPositionElement::MaxLayerIndex));
    return true;
}

// Places the dropped cue at the pointer's cell and layer, setting the layer object to match the
// index. It accepts when the pointer is over a cue to replace or the cue's cells are free, and
// refuses otherwise or on the header column. The answer carries the entered event's data back.
void ProgrammingModeController::AddingState::draggingVisual(const LoadedEvent* event) {
    ProgrammingModeController* controller = owner;
    if (!event) return;
    Signal answer = RefuseVisualDrop;
    Sequence* sequence = programmingSequence();
    SequenceService* sequences = sequenceService();
    Coordinate place;
    VisualPositionElement* dropped = controller->droppedCue.get();
    if (dropped && sequence && sequences && elementPositionForCoordinates(controller->dragPosition, place)) {
        dropped->setLayerIndex(place.y);
        dropped->setLayer(sequence->getLayer(place.y));
        dropped->setStartCell(place.x);
        if (controller->dropTargetCue || sequences->areCellsFree(dropped, controller->cellGrid)) answer = AcceptVisualDrop;
    }
    post(new LoadedEvent(answer, event->getData()));
}

// Takes the cue out of the controller first, so droppedCue is empty whichever way this ends, and a
// refused cue is destroyed on return.
void ProgrammingModeController::AddingState::dropDone() {
    ProgrammingModeController* controller = owner;
    std::unique_ptr<VisualPositionElement> dropped = std::move(controller->droppedCue);
    if (!dropped) return;
    // Over an existing cue the new cue takes its start, length and full-layer flag and is checked
    // as replacing it; the replacement event then owns the new cue.
    if (VisualPositionElement* target = controller->dropTargetCue) {
        controller->dropTargetCue = nullptr;
        dropped->setStartCell(target->getStartCell());
        dropped->setDurationInCells(target->getDurationInCells());
        dropped->getVisualSettings().setLayerOccupied(target->getVisualSettings().isLayerOccupied());
        if (!SequenceRoom::admits(programmingSequence(), {dropped.get()}, {target})) return;
        post(new CueReplacementEvent(CreateReplaceVisualCommand, target, std::move(dropped)));
        return;
    }
    // A plain addition takes its cells in the busy matrix before the add command is posted.
    if (!SequenceRoom::admits(programmingSequence(), {dropped.get()})) return;
    if (SequenceService* sequences = sequenceService()) sequences->updateBusyCellsMatrixAdd(dropped.get(), controller->cellGrid);
    // The cue belongs to the add command the grid builds from this.
    post(new GenericPEvent<VisualPositionElement>(CreateAddVisualCommand, dropped.release()));
}
