// The grid's geometry: the resolution table, the neighbours that share a grid
// column, the boxes of the cues, the empty sequence's rows, buttons and width,
// the end line, and what the cue items, the cursor and the layer buttons post
// for the pointer.

#include <gtest/gtest.h>

#include <QGraphicsSceneMouseEvent>

#include "GridWorld.h"
#include "model/Layer.h"
#include "sequence/LayerEnabledButton.h"
#include "sequence/SequanceHorizontalLine.h"

namespace {

// A process-wide singleton. Tests here change its index, and GridWorld::TearDown puts it back to
// 1.
SequenceGridSize& size() { return T_StaticSingleton<SequenceGridSize>::Instance(); }

class GridGeometryTest : public GridWorld {
protected:
    std::vector<LayerEnabledButton*> buttons() {
        std::vector<LayerEnabledButton*> list;
        for (QGraphicsItem* item : grid->getScene()->items())
            if (auto* button = dynamic_cast<LayerEnabledButton*>(item)) list.push_back(button);
        // Sorted by layer index, so list[0] is layer 0, the top row.
        std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->getLayerIndex() < b->getLayerIndex(); });
        return list;
    }

    std::vector<int> intsOf(Signal signal) {
        std::vector<int> list;
        for (const auto& event : recorder->of(signal))
            list.push_back(std::dynamic_pointer_cast<GenericEvent<int>>(event)->getData());
        return list;
    }
};

TEST_F(GridGeometryTest, TheResolutionTableWithItsFallback) {
    struct Row {
        int index, perBeat, divider, width;
    };
    // Indexes 7 and -1 are outside the table and fall back to the values of index 1.
    const Row rows[] = {{0, 1, 8, 45}, {1, 2, 4, 40}, {2, 4, 2, 30}, {3, 8, 1, 20}, {7, 2, 4, 40}, {-1, 2, 4, 40}};
    for (const Row& row : rows) {
        size().setCellsPerBeatIndex(row.index);
        EXPECT_EQ(row.perBeat, size().getCellsPerBeat()) << row.index;
        EXPECT_EQ(row.divider, size().getCellNumberDivider()) << row.index;
        EXPECT_EQ(row.width, size().getCellWidth()) << row.index;
        EXPECT_EQ(row.width, size().getCellHeight()) << row.index << ": columns are square";
    }
}

TEST_F(GridGeometryTest, CuesShareAColumnOnlyWhenTheFirstEndsInsideIt) {
    struct Case {
        const char* name;
        int index;
        int firstStart, firstLength, secondStart;
        bool shared;
    };
    // A column is shared only when the second cue starts exactly where the first ends and that end
    // is not on a column boundary. For example, with a divider of 4, an end at 5 lies in the
    // column of cells 4 to 7. With a divider of 1 no column is ever shared.
    const Case cases[] = {
        {"0..5 then 5 at divider 4", 1, 0, 5, 5, true},
        {"0..5 then 6", 1, 0, 5, 6, false},
        {"ends on a multiple of the divider", 1, 0, 8, 8, false},
        {"one cell per column", 3, 0, 5, 5, false},
        {"0..3 then 3 at divider 8", 0, 0, 3, 3, true},
        {"4..9 then 9: 9 + 9 mod 4 is past 9", 1, 4, 5, 9, true},
        {"0..6 then 8: 6 + 6 mod 4 is not past 8", 1, 0, 6, 8, false},
    };
    for (const Case& c : cases) {
        size().setCellsPerBeatIndex(c.index);
        Layer layer(3);
        auto* first = new PatternFile("p.pat");
        first->setStartCell(c.firstStart);
        first->setDurationInCells(c.firstLength);
        auto* second = new PatternFile("p.pat");
        second->setStartCell(c.secondStart);
        second->setDurationInCells(4);
        // Neighbours are looked up through the layer, so both cues must be in it.
        layer.addElement(first);
        layer.addElement(second);
        EXPECT_EQ(c.shared ? first : nullptr, size().findLeftNeighbourInSharedCell(second)) << c.name;
        EXPECT_EQ(c.shared ? second : nullptr, size().findRightNeighbourInSharedCell(first)) << c.name;
        // Nothing sits before the first cue, so it never has a left neighbour.
        EXPECT_FALSE(size().hasLeftNeighbourInSharedCell(first)) << c.name;
    }
    PatternFile loose("p.pat");
    loose.setDurationInCells(5);
    EXPECT_FALSE(size().hasRightNeighbourInSharedCell(&loose)) << "no layer, no neighbours";
}

TEST_F(GridGeometryTest, CueBoxesFollowTheirCellsAndNeighbours) {
    PatternFile* whole = placeCue(0, 0, 4);
    PatternFile* partial = placeCue(1, 2, 3);
    PatternFile* left = placeCue(2, 0, 5);
    PatternFile* right = placeCue(2, 5, 4);
    showSequence();
    struct Case {
        const char* name;
        PatternFile* cue;
        QRectF box;
    };
    // Column 1 is x 40 to 80. The cues at 0 to 4 and 5 to 8 share column 2 (x 80 to 120), which is
    // split at 100: the left cue ends there and the right cue starts there.
    const Case cases[] = {{"cells 0..3", whole, QRectF(40, 0, 40, 40)},
                          {"cells 2..4 take their column", partial, QRectF(40, 40, 40, 40)},
                          {"ends half way into the next column", left, QRectF(40, 80, 60, 40)},
                          {"starts half way into its first column", right, QRectF(100, 80, 20, 40)}};
    for (const Case& c : cases) EXPECT_EQ(c.box, item(c.cue)->getBox()) << c.name;
    // Each handle is 10 pixels wide, at the inner edge of each end of the box.
    EXPECT_EQ(QRectF(40, 0, 10, 40), item(whole)->getLeftHandle());
    EXPECT_EQ(QRectF(70, 0, 10, 40), item(whole)->getRightHandle());

    // While it is stretched a cue is drawn on its own columns.
    press(QPointF(item(left)->getRightHandle().center()));
    drag(QPointF(item(left)->getRightHandle().center()) + QPointF(5, 0));
    // While being stretched, cells 0 to 4 take columns 1 and 2 whole, which is 80 pixels, instead
    // of the 60 of the split.
    EXPECT_EQ(80.0, item(left)->getBox().width());
    release(QPointF(item(left)->getRightHandle().center()) + QPointF(5, 0));
}

TEST_F(GridGeometryTest, AnEmptySequenceShowsItsButtonsCursorAndLine) {
    showSequence();
    std::vector<LayerEnabledButton*> list = buttons();
    ASSERT_EQ(8u, list.size());
    for (int row = 0; row < 8; ++row) {
        // Buttons are ordered by layer index, and layer 0 sits in the top row.
        EXPECT_EQ(8 - row, list[row]->getNumber()) << "the top row shows 8";
        EXPECT_EQ(QRectF(0, row * 40, 40, 40), list[row]->boundingRect());
    }
    EXPECT_EQ(40, grid->getCursor()->getPosition()) << "the cursor in the first grid column";
    // The cursor sits in column 1 and stands 8.3 rows tall.
    EXPECT_EQ(QRectF(40, 0, 40, 40 * 8.3), grid->getCursor()->boundingRect());
    ASSERT_TRUE(grid->getHorizontalLine()->scene());
    EXPECT_EQ(101 * 40 + 8, grid->getScene()->sceneRect().width()) << "100 columns after the head, and the margin";
    EXPECT_EQ(40, grid->getScene()->sequenceEndX()) << "a sequence 0 cells long ends at the first column";

    size().setCellsPerBeatIndex(0);
    showSequence();
    // At index 0 a column is 45 pixels, so the width is recomputed with 45.
    EXPECT_EQ(101 * 45 + 8, grid->getScene()->sceneRect().width());
}

TEST_F(GridGeometryTest, TheEndLineFollowsTheSequence) {
    placeCue(4, 0, 10);
    showSequence();
    EXPECT_EQ(10, grid->getScene()->getSequenceEnd());
    // 40 for the head column, plus ceil(10 / 4) = 3 columns of 40, gives 160.
    EXPECT_EQ(160, grid->getScene()->sequenceEndX()) << "ceil(10 / 4) columns after the head";
}

TEST_F(GridGeometryTest, LayerButtonsToggleTheirLayer) {
    showSequence();
    LayerEnabledButton* top = buttons()[0];
    EXPECT_EQ(":/Icons/Icons/Programming/layer_8-active.png", top->iconPath().toStdString());
    EXPECT_FALSE(QPixmap(top->iconPath()).isNull());
    click(top->boundingRect().center());
    click(top->boundingRect().center());
    // Both clicks post layer 0, the top button, each time.
    EXPECT_EQ((std::vector<int>{0, 0}), intsOf(ToggleLayerEnabled));
    EXPECT_TRUE(top->isLayerEnabled());
    EXPECT_TRUE(sequence->getLayer(0)->isEnabled()) << "the controller toggled it twice";
    click(top->boundingRect().center());
    EXPECT_EQ(":/Icons/Icons/Programming/layer_8.png", top->iconPath().toStdString());
}

TEST_F(GridGeometryTest, DraggingTheCursorSeeksTheColumnUnderIt) {
    showSequence();
    SequenceCursor* cursor = grid->getCursor();
    const QPointF start = cursor->boundingRect().center();
    press(start);
    // x 125 lies in column 3 (120 to 160), which starts at cell 8. The next move, to x 10, lies in
    // the head column.
    drag(QPointF(3 * 40 + 5, start.y()));
    drag(QPointF(10, start.y()));
    release(QPointF(10, start.y()));
    EXPECT_EQ(1, recorder->count(OutputPreviewSeekStart));
    EXPECT_EQ((std::vector<int>{8, 0}), intsOf(OutputPreviewSeek)) << "column 3 is cell 8; the head column seeks 0";
    EXPECT_EQ(1, recorder->count(OutputPreviewSeekEnd));
    auto dragged = recorder->of(CursorDragged);
    ASSERT_EQ(2u, dragged.size());
    typedef GenericPairEvent<int, int> Pair;
    // Each dragged event carries a pair; for the first step the expected pair is 40 and 120.
    EXPECT_EQ(40, std::dynamic_pointer_cast<Pair>(dragged[0])->getFirst());
    EXPECT_EQ(120, std::dynamic_pointer_cast<Pair>(dragged[0])->getSecond());
    EXPECT_EQ(-40, std::dynamic_pointer_cast<Pair>(dragged[1])->getFirst());
    // After the move into the head column the cursor keeps showing 120.
    EXPECT_EQ(120, cursor->getPosition()) << "never shown in the head column";

    // The engine's reports move it only when it is not held.
    post(new GenericEvent<int>(PlaybackCursorMoved, 200));
    // Delivers the posted report before the position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(200, cursor->getPosition());
    EXPECT_EQ(200, cursor->boundingRect().left());
}

TEST_F(GridGeometryTest, AHandleDragIsOneStartAndOneStepPerColumn) {
    PatternFile* cue = placeCue(0, 0, 8);
    showSequence();
    stretchRightEdge(cue, 3);
    EXPECT_EQ(1, recorder->count(StartCueResize));
    // Each of the three columns crossed applies 4 cells, one column's worth at index 1.
    EXPECT_EQ((std::vector<int>{4, 4, 4}), intsOf(CueResizeApplied));
    EXPECT_EQ(1, recorder->count(CueResizeEnded));

    recorder->clear();
    const QPointF left = item(cue)->getLeftHandle().center();
    press(left);
    drag(left + QPointF(0, 25));
    release(left + QPointF(0, 25));
    // The left handle is dragged 25 pixels down with no sideways movement.
    EXPECT_EQ((std::vector<int>{-4}), intsOf(CueResizeDragged)) << "straight down steps left";
}

TEST_F(GridGeometryTest, AClickOnACueIsNoMove) {
    PatternFile* cue = placeCue(0, 0, 8);
    showSequence();
    click(middleOf(cue));
    // A press and release with no movement posts an end of move without a start.
    EXPECT_EQ(0, recorder->count(StartCueMove));
    EXPECT_EQ(1, recorder->count(CueMoveEnded));
    EXPECT_TRUE(item(cue)->isSelected());
}

TEST_F(GridGeometryTest, ACueFillingItsLayerStretchesButDoesNotMove) {
    PatternFile* cue = placeCue(0, 0, 16, true);
    showSequence();
    const QPointF body = middleOf(cue);
    press(body);
    drag(body + QPointF(100, 0));
    release(body + QPointF(100, 0));
    // The body drag of 100 pixels posts neither a move start nor a move end for this cue.
    EXPECT_EQ(0, recorder->count(StartCueMove));
    EXPECT_EQ(0, recorder->count(CueMoveEnded));
    const QPointF handle = item(cue)->getRightHandle().center();
    press(handle);
    drag(handle + QPointF(30, 0));
    release(handle + QPointF(30, 0));
    // The same cue still starts a resize from its right handle.
    EXPECT_EQ(1, recorder->count(StartCueResize));
}

}  // namespace
