/*
 * Subscribes the sequence grid to its bus signals and passes each non-null event it receives to
 * the grid's handleEvent. getSubscribedSignals returns the fixed signal table and sets the count
 * as it does.
 */
#include "sequence/SequenceGridEventListener.h"

#include "sequence/SequenceGrid.h"

namespace {

Signal gridSignals[] = {SequenceSelected,     CuesRemoved,         AcceptVisualDrop,       RefuseVisualDrop,
                        CuesAdded,            BusyCellsChanged,    CursorDragged,          CueGhostShown,
                        CueGhostHidden,       ScrollGridToGhost,   CuesMovedInSequence,    PlaybackCursorMoved,
                        CreateMoveCueCommand, CreateAddVisualCommand, CreateReplaceVisualCommand,
                        CreateResizeCueCommand, CuesSizeChanged,   SelectedCuesChanged,    InsertCues,
                        CuesMoved,            ClearCueSelection,   CuesResized,            CueColorChanged};

}  // namespace

Signal* SequenceGridEventListener::getSubscribedSignals() {
    // Element count of the table, which holds 23 signals here.
    subscribedSignalsCount = sizeof(gridSignals) / sizeof(gridSignals[0]);
    return gridSignals;
}

void SequenceGridEventListener::receiveEvent(std::shared_ptr<Event> event) {
    if (event) grid->handleEvent(event);
}
