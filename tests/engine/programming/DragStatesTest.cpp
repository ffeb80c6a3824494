// The drags on the cell grid: moving the selected cues with their ghost
// signals and edge codes, copying a cue, resizing cue edges, and dropping a
// new visual onto free cells or onto a cue it replaces.

#include "ProgrammingFixture.h"
#include "model/Layer.h"
#include "model/ResizeVisualElementsEvent.h"
#include "model/VisualDimension.h"
#include "model/VisualPositionElementReplacementEvent.h"

namespace {

// The moved cue ids, their (cell, layer) places when the drag began, and their places at its end,
// in that order.
typedef GenericTripletEvent<std::vector<long long>, std::vector<Coordinate>, std::vector<Coordinate>> MoveRequest;

// Each test drives the programming-mode controller with posted events and reads its replies from
// the recorder, so the order of posts is the order of the user's actions.
class DragStatesTest : public ProgrammingFixture {
protected:
    void SetUp() override {
        ProgrammingFixture::SetUp();
        // One cell a column of 10 pixels, one layer a row of 10 pixels.
        post(new GenericEvent<VisualDimension>(SequenceGridDimensions, VisualDimension(1, 10, 10)));
    }

    // The scene point of a cell and layer (inside the column and row).
    static Coordinate at(int cell, int layer) { return Coordinate(cell * 10 + 5, layer * 10 + 5); }

    // The press point is the grabbed cue's own cell and layer, so every later drag point acts as a
    // shift from the cue's start: grabbing a cue at cell 8, layer 2 posts the scene point (85,
    // 25). The copy test passes StartCueCopyMove instead.
    void startMove(VisualPositionElement* grabbed, Signal signal = StartCueMove) {
        post(new GenericIdEvent<Coordinate>(signal, grabbed->getId(), at(grabbed->getStartCell(), grabbed->getLayerIndex())));
    }
    // Drags the grabbed point to a cell and layer; the answers without the step itself.
    std::vector<int> dragTo(int cell, int layer) {
        // Cleared first, so the returned list holds only the controller's replies to this one
        // step.
        recorder->clear();
        post(new GenericEvent<Coordinate>(CueDragged, at(cell, layer)));
        return answers();
    }
    std::pair<int, int> lastPair(Signal signal) {
        auto e = recorder->last<GenericPairEvent<int, int>>(signal);
        // A pair of -99 stands for no such event recorded, which the edge-code table uses for a
        // step that stays inside the grid.
        return e ? std::make_pair(e->getFirst(), e->getSecond()) : std::make_pair(-99, -99);
    }
    int state() { return pmc()->getCurrentStateID(); }
};

TEST_F(DragStatesTest, AMoveShowsItsGhostAndEndsInAMoveRequest) {
    // Two eight-cell cues on layer 2, at cells 8 and 24; only the first is selected and grabbed.
    PatternFile* a = placeCue(2, 8, 8);
    placeCue(2, 24, 8);
    selectCues({a->getId()});
    startMove(a);
    EXPECT_EQ(ProgrammingModeController::MOVING_STATE, state());
    // Grabbed at cell 8, layer 2, a step to that same place shifts nothing, so no ghost is shown,
    // only the busy cells.
    EXPECT_EQ((std::vector<int>{BusyCellsChanged}), dragTo(8, 2)) << "a first step on the start place";
    EXPECT_EQ((std::vector<int>{CueGhostShown, BusyCellsChanged}), dragTo(14, 3));
    // The ghost carries the shift from the grab point: cell 14 minus 8 is 6, layer 3 minus 2 is 1.
    EXPECT_EQ(std::make_pair(6, 1), lastPair(CueGhostShown));
    EXPECT_EQ(3, a->getLayerIndex()) << "moved in the model at once";
    // An eight-cell cue shifted to cell 20 would cover cells 20 to 27, which meets the other cue
    // at 24 to 31, so the ghost goes.
    EXPECT_EQ((std::vector<int>{CueGhostHidden, BusyCellsChanged}), dragTo(20, 2)) << "onto the other cue";
    EXPECT_EQ((std::vector<int>{CueGhostShown, BusyCellsChanged}), dragTo(40, 2));

    recorder->clear();
    post(CueMoveEnded);
    EXPECT_EQ((std::vector<int>{CreateMoveCueCommand, BusyCellsChanged}), answers());
    auto request = recorder->last<MoveRequest>(CreateMoveCueCommand);
    EXPECT_EQ(std::vector<long long>{a->getId()}, request->getFirst());
    // The request holds where the cue was grabbed and where it was released, not the steps in
    // between.
    EXPECT_EQ(std::vector<Coordinate>{Coordinate(8, 2)}, request->getSecond());
    EXPECT_EQ(std::vector<Coordinate>{Coordinate(40, 2)}, request->getThird());
    EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, state());
}

TEST_F(DragStatesTest, AMoveReleasedOnTakenCellsPutsTheCuesBack) {
    PatternFile* a = placeCue(2, 8, 8);
    placeCue(2, 24, 8);
    selectCues({a->getId()});
    startMove(a);
    // Cells 22 to 29 meet the other cue, so the release below answers CuesMoved instead of a
    // command, and the cue is found back at cell 8, layer 2.
    dragTo(22, 2);
    recorder->clear();
    post(CueMoveEnded);
    EXPECT_EQ((std::vector<int>{CuesMoved, BusyCellsChanged}), answers());
    EXPECT_EQ(8, a->getStartCell());
    EXPECT_EQ(2, a->getLayerIndex());

    // Released at its own place: a request with equal positions.
    startMove(a);
    dragTo(8, 2);
    post(CueMoveEnded);
    auto request = recorder->last<MoveRequest>(CreateMoveCueCommand);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->getSecond(), request->getThird());
    recorder->clear();
    // A second release, with the controller back in its active state, gets no reply.
    post(CueMoveEnded);
    EXPECT_TRUE(answers().empty()) << "a release without a drag is harmless";
}

TEST_F(DragStatesTest, TheSelectionStopsAtTheEdgesOfTheGridWithItsCodes) {
    PatternFile* upper = placeCue(1, 8, 4);
    PatternFile* lower = placeCue(0, 40, 4);
    selectCues({upper->getId(), lower->getId()});
    startMove(upper);
    // After this step the upper cue is at (16, 1) and the lower at (48, 0); each case below shifts
    // both from the grab point at (8, 1).
    dragTo(16, 1);
    struct Case {
        const char* what;
        int cell, layer;
        std::pair<int, int> codes;  // (layer code, cell code)
        Coordinate upper, lower;
    };
    const Case cases[] = {
        {"one layer down takes the lower cue below layer 0", 24, 0, {1, 0}, {24, 1}, {56, 0}},
        {"far left takes the upper cue before cell 0", -30, 1, {0, 3}, {24, 1}, {56, 0}},
        {"far up takes the upper cue past layer 7", 30, 9, {2, 0}, {30, 1}, {62, 0}},
        {"back inside: no code", 20, 2, {-99, -99}, {20, 2}, {52, 1}},
    };
    // Worked case one: cell 24, layer 0 is a shift of 16 cells and -1 layer, which would put the
    // lower cue at layer -1; the layer shift is held at its last accepted value 0, so the cues
    // land at (24, 1) and (56, 0) while the cell shift still follows, and layer code 1 is sent.
    // Past layer 7 the layer code is 2; before cell 0 the cell code is 3, with the cell shift held
    // at 16.
    for (const Case& c : cases) {
        recorder->clear();
        post(new GenericEvent<Coordinate>(CueDragged, at(c.cell, c.layer)));
        if (c.codes.first == -99) {
            EXPECT_EQ(0, recorder->count(ScrollGridToGhost)) << c.what;
        } else {
            EXPECT_EQ(c.codes, lastPair(ScrollGridToGhost)) << c.what;
        }
        EXPECT_EQ(c.upper, Coordinate(upper->getStartCell(), upper->getLayerIndex())) << c.what;
        EXPECT_EQ(c.lower, Coordinate(lower->getStartCell(), lower->getLayerIndex())) << c.what;
    }
    post(CueMoveEnded);

    // The first step after a new selection takes the held-back axis from (0, 0).
    selectCues({upper->getId(), lower->getId()});
    startMove(upper);
    post(new GenericEvent<Coordinate>(CueDragged, at(20, -1)));
    EXPECT_EQ(std::make_pair(1, 0), lastPair(ScrollGridToGhost));
    EXPECT_EQ(0, upper->getLayerIndex());
}

TEST_F(DragStatesTest, ACopyIsAddedOnlyOnFreeCellsAndTheTemporaryCopyGoes) {
    PatternFile* a = placeCue(2, 8, 8);
    const long long id = a->getId();
    selectCues({id});
    recorder->clear();
    // The copy drag first adds a temporary copy beside the source on layer 2 and selects it in
    // place of the source, so the drag moves the copy while the source stays.
    startMove(a, StartCueCopyMove);
    EXPECT_EQ(ProgrammingModeController::COPY_STATE, state());
    EXPECT_EQ(1, recorder->count(CuesAdded)) << "the temporary copy joins the layer";
    EXPECT_EQ(2, sequence->getLayer(2)->getElementsCount());
    const std::vector<long long> selected = pmc()->getSelectedCueIds();
    ASSERT_EQ(1u, selected.size());
    EXPECT_NE(id, selected[0]);

    // Shifted by 4 cells, the copy would cover cells 12 to 19, over its source at 8 to 15.
    EXPECT_EQ((std::vector<int>{CueGhostHidden, BusyCellsChanged}), dragTo(12, 2)) << "over its source";
    recorder->clear();
    post(CueMoveEnded);
    EXPECT_EQ(0, recorder->count(CreateAddVisualCommand)) << "over its source: refused";
    EXPECT_EQ(1, sequence->getLayer(2)->getElementsCount()) << "the temporary copy is removed";
    EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, state());

    selectCues({id});
    startMove(a, StartCueCopyMove);
    // From the grab point at (8, 2) this is a shift of 22 cells and 2 layers; the free place
    // yields an add command for a new element with neither the source's id nor the temporary
    // copy's.
    dragTo(30, 4);
    recorder->clear();
    post(CueMoveEnded);
    VisualPositionElement* added = lastAdded();
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(30, added->getStartCell());
    EXPECT_EQ(4, added->getLayerIndex());
    EXPECT_NE(id, added->getId());
    EXPECT_NE(selected[0], added->getId());
    EXPECT_EQ(0, sequence->getLayer(4)->getElementsCount()) << "the add command puts it in";
    EXPECT_EQ(1, sequence->getLayer(2)->getElementsCount());
}

TEST_F(DragStatesTest, AResizeEndsInARequestWithTheSizesBeforeAndAfter) {
    PatternFile* a = placeCue(3, 8, 8);
    selectCues({a->getId()});
    // SizeI holds the cue's start cell and its duration in cells, here (8, 8).
    post(new GenericIdEvent<SizeI>(StartCueResize, a->getId(), SizeI(8, 8)));
    EXPECT_EQ(ProgrammingModeController::RESIZING_STATE, state());
    // Worked: the applied step moves the end by 8 cells, to a duration of 16 ending at cell 24;
    // the drag of -4 then moves the start from 8 to 4 while the end stays, giving a duration of
    // 20, the (4, 20) of the request.
    post(new GenericEvent<int>(CueResizeApplied, 8));
    post(new GenericEvent<int>(CueResizeDragged, -4));
    EXPECT_EQ(4, a->getStartCell());
    EXPECT_EQ(20, a->getDurationInCells());
    post(CueResizeEnded);
    auto request = recorder->last<ResizeVisualElementsEvent>(CreateResizeCueCommand);
    ASSERT_TRUE(request);
    EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, state());
    EXPECT_EQ(std::vector<long long>{a->getId()}, request->getElementIds());
    EXPECT_EQ(std::vector<SizeI>{SizeI(8, 8)}, request->getOldSizes());
    EXPECT_EQ(std::vector<SizeI>{SizeI(4, 20)}, request->getNewSizes());

    post(new GenericIdEvent<SizeI>(StartCueResize, a->getId(), SizeI(4, 20)));
    post(CueResizeEnded);
    request = recorder->last<ResizeVisualElementsEvent>(CreateResizeCueCommand);
    EXPECT_EQ(request->getOldSizes(), request->getNewSizes()) << "an edge that never moved";

    post(new GenericIdEvent<SizeI>(StartCueResize, a->getId(), SizeI(4, 20)));
    post(CueSelectionCleared);
    recorder->clear();
    post(CueResizeEnded);
    EXPECT_EQ(ProgrammingModeController::RESIZING_STATE, state()) << "nothing selected: the end waits";
    EXPECT_EQ(0, recorder->count(CreateResizeCueCommand));
}

TEST_F(DragStatesTest, ADroppedVisualIsAcceptedOnFreeCellsOrOnACueItReplaces) {
    PatternFile* a = placeCue(2, 8, 16, false);
    int data = 0;
    struct Case {
        const char* what;
        Coordinate point;
        Signal answer;
    };
    // The drop points keep the first 10-pixel column for the layer header, so x 305 is cell 29 and
    // x 105 is cell 9, inside the cue at cells 8 to 23 on layer 2 (y 25).
    const Case cases[] = {
        {"the layer header", Coordinate(5, 25), RefuseVisualDrop},
        {"free cells", Coordinate(305, 45), AcceptVisualDrop},
        {"taken cells beside a cue", Coordinate(45, 25), RefuseVisualDrop},
        {"onto a cue", Coordinate(105, 25), AcceptVisualDrop},
    };
    post(visual(DropNewVisual));
    EXPECT_EQ(ProgrammingModeController::ADDING_STATE, state());
    for (const Case& c : cases) {
        recorder->clear();
        post(new GenericEvent<Coordinate>(VisualDragMoved, c.point));
        // The reply to the drag entering is the last recorded event, and it must hand back the
        // same data pointer the entering event carried.
        post(new LoadedEvent(VisualDragEntered, &data));
        auto answer = recorder->all().back();
        EXPECT_EQ(c.answer, answer->getSignal()) << c.what;
        EXPECT_EQ(&data, std::dynamic_pointer_cast<LoadedEvent>(answer)->getData()) << c.what;
    }
    // The last point was onto the cue, so the drop becomes a replace command naming cue a as the
    // old element.
    post(VisualDropped);
    auto replacement = recorder->last<VisualPositionElementReplacementEvent>(CreateReplaceVisualCommand);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(a, replacement->getOldElement());
    EXPECT_EQ(8, replacement->getNewElement()->getStartCell()) << "the replacement takes the old cue's place";
    EXPECT_EQ(16, replacement->getNewElement()->getDurationInCells());
    EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, state());

    // A row beyond the last layer counts as the last layer.
    post(visual(DropNewVisual));
    // Past the header column, x 405 is cell 39; y 950 is row 94, which is taken as layer 7.
    post(new GenericEvent<Coordinate>(VisualDragMoved, Coordinate(405, 950)));
    post(new LoadedEvent(VisualDragEntered, &data));
    post(VisualDropped);
    ASSERT_NE(nullptr, lastAdded());
    EXPECT_EQ(39, lastAdded()->getStartCell());
    EXPECT_EQ(7, lastAdded()->getLayerIndex());

    recorder->clear();
    post(visual(DropNewVisual));
    // Leaving the grid before any drop returns the controller to its active state with nothing
    // added.
    post(VisualDragLeft);
    EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, state());
    EXPECT_EQ(0, recorder->count(CreateAddVisualCommand));
}

TEST_F(DragStatesTest, LeavingTheModeDuringADragEndsInactive) {
    PatternFile* a = placeCue(2, 8, 8);
    selectCues({a->getId()});
    startMove(a);
    // A mode change during the move ends in the inactive state, not the active one a release
    // gives.
    post(ProgrammingModeLeft);
    EXPECT_EQ(ProgrammingModeController::INACTIVE_STATE, state());
}

}  // namespace
