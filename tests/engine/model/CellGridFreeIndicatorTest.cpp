/*
 * Exercises a grid of eight cell rows, numbered 0 to 7, whose cells are marked occupied or free.
 * The checks cover how the rows grow and which requests are refused. A free check whose range
 * reaches the width grows every row and keeps the existing marks. Ranges or layers outside the
 * accepted limits are refused and leave the grid untouched. A layer flagged full stays occupied
 * across growth until it is freed, and reset restores the first width with nothing marked.
 */
#include <gtest/gtest.h>

#include "model/CellGridFreeIndicator.h"

namespace {

// Every cell of the row in [from, to) has the expected state.
::testing::AssertionResult rowIs(const CellGridFreeIndicator& grid, long layer, long from, long to, bool occupied) {
    // Stops at the first cell that differs and names it, so a failure points at the exact layer
    // and cell.
    for (long cell = from; cell < to; ++cell) {
        if (grid.isOccupied(cell, layer) != occupied) {
            return ::testing::AssertionFailure() << "layer " << layer << " cell " << cell << " expected "
                                                 << (occupied ? "occupied" : "free");
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Growth is triggered when the range end reaches the width, not only when it passes it. Here an
// end of 100 on width 100 gives 200, and in the full-layer test an end of 1000 on width 100 gives
// 1100. An end of 99 then fits without growing again.
TEST(CellGridFreeIndicatorTest, IsFreeGrowsInclusively) {
    CellGridFreeIndicator grid(100, 7);
    EXPECT_EQ(grid.getWidth(), 100);
    EXPECT_EQ(grid.getHeight(), 7);
    EXPECT_TRUE(grid.isFree(0, 100, 0));
    EXPECT_EQ(grid.getWidth(), 200) << "a range ending at the width grows the rows";
    EXPECT_TRUE(grid.isFree(0, 99, 0));
    EXPECT_EQ(grid.getWidth(), 200);
}

// Each case gets a fresh grid. A refused range must return false before any growth happens, and
// occupyCells must ignore the same range instead of marking part of it.
TEST(CellGridFreeIndicatorTest, RefusedRanges) {
    struct Case {
        const char* name;
        long from, to, layer;
    } cases[] = {{"empty range", 5, 5, 0},     {"reversed range", 9, 3, 0}, {"negative from", -1, 3, 0},
                 {"negative to", 0, -3, 0},     {"negative layer", 0, 3, -1}, {"layer above 7", 0, 10, 8},
                 {"end beyond the limit", 0, CellGridFreeIndicator::MaxCells + 1, 0}};
    for (const Case& c : cases) {
        CellGridFreeIndicator grid(100, 7);
        EXPECT_FALSE(grid.isFree(c.from, c.to, c.layer)) << c.name;
        EXPECT_EQ(grid.getWidth(), 100) << c.name << " must not grow the grid";
        grid.occupyCells(c.from, c.to, c.layer);
        // All eight layers are checked, although the height passed is 7, because layers 0 to 7 all
        // exist.
        for (long layer = 0; layer < 8; ++layer) {
            EXPECT_TRUE(rowIs(grid, layer, 0, 100, false)) << c.name << " must not change the grid";
        }
    }
}

TEST(CellGridFreeIndicatorTest, OccupyAndFreeRanges) {
    CellGridFreeIndicator grid(100, 7);
    grid.occupyCells(10, 20, 2);
    EXPECT_FALSE(grid.isFree(19, 21, 2));
    EXPECT_TRUE(grid.isFree(20, 30, 2));
    EXPECT_TRUE(grid.isFree(10, 20, 3)) << "other layers stay free";
    grid.freeCells(10, 20, 2);
    EXPECT_TRUE(grid.isFree(10, 20, 2));
}

// The free check on a full layer answers false yet still grows the grid, and the new cells of that
// layer come out occupied.
TEST(CellGridFreeIndicatorTest, FullLayerStaysOccupiedWhenGrowing) {
    CellGridFreeIndicator grid(100, 7);
    grid.occupyCells(90, 95, 1);
    grid.occupyLayer(3);
    EXPECT_TRUE(grid.isFullLayer(3));
    EXPECT_FALSE(grid.isFree(0, 1000, 3));
    EXPECT_EQ(grid.getWidth(), 1100);
    EXPECT_TRUE(rowIs(grid, 3, 0, 1100, true));
    EXPECT_TRUE(rowIs(grid, 1, 90, 95, true)) << "marks survive the growth";
    EXPECT_TRUE(rowIs(grid, 1, 100, 1100, false)) << "new cells are free";
    grid.freeLayer(3);
    EXPECT_FALSE(grid.isFullLayer(3));
    EXPECT_TRUE(grid.isFree(0, 1000, 3));
}

// Out-of-range layers, for example 8, -1 and 9, must be ignored by every layer call. ensureSize
// returns -1 for a bad layer, 0 when the end already fits (10 < 100) and 1 when it grew the rows
// (end 100 equals the width).
TEST(CellGridFreeIndicatorTest, LayersOutsideTheGridAreIgnored) {
    CellGridFreeIndicator grid(100, 7);
    grid.occupyLayer(8);
    grid.occupyLayer(-1);
    grid.setFullLayer(9, true);
    for (long layer = 0; layer < 8; ++layer) {
        EXPECT_TRUE(rowIs(grid, layer, 0, 100, false));
        EXPECT_FALSE(grid.isFullLayer(layer));
    }
    grid.freeLayer(8);
    EXPECT_EQ(grid.ensureSize(10, 8), -1);
    EXPECT_EQ(grid.ensureSize(10, 0), 0);
    EXPECT_EQ(grid.ensureSize(100, 0), 1);
}

// The grid has grown to 500 cells by the time reset is called, so this also checks that reset
// shrinks the width back to the one given.
TEST(CellGridFreeIndicatorTest, ResetClearsEverything) {
    CellGridFreeIndicator grid(100, 7);
    grid.occupyLayer(0);
    grid.occupyCells(0, 500, 4);
    grid.reset(100, 7);
    EXPECT_EQ(grid.getWidth(), 100);
    for (long layer = 0; layer < 8; ++layer) {
        EXPECT_TRUE(rowIs(grid, layer, 0, 100, false)) << "layer " << layer;
        EXPECT_FALSE(grid.isFullLayer(layer));
    }
}

// Marks are plain flags with no count. Freeing 5 to 15 also frees 5 to 10 that the first call
// marked, while 0 to 5 stays occupied.
TEST(CellGridFreeIndicatorTest, OverlappingMarksShareCells) {
    CellGridFreeIndicator grid(100, 7);
    grid.occupyCells(0, 10, 0);
    grid.occupyCells(5, 15, 0);
    grid.freeCells(5, 15, 0);
    EXPECT_TRUE(grid.isFree(5, 10, 0)) << "the grid has no owner per cell";
    EXPECT_FALSE(grid.isFree(0, 5, 0));
}
