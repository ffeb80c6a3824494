#pragma once

#include <memory>
#include <vector>

// Which cells of the sequence being programmed are taken, layer by layer: one
// row of cell flags (0 free, 1 occupied) for each of the 8 layers, and a flag
// per row for a visual that fills its whole layer. Ranges are [from, to).
class CellGridFreeIndicator {
public:
    static constexpr long Rows = 8;
    // Rows never grow beyond this many cells, however far a range reaches; a
    // range ending beyond it is refused like a layer outside the grid.
    static constexpr long MaxCells = 1L << 21;

    CellGridFreeIndicator(long width, long height);

    void reset(long width, long height);
    bool isFree(long from, long to, long layer);
    // -1 when the layer or the end is outside the grid, 1 when the rows grew to
    // end + 100 cells, 0 otherwise.
    int ensureSize(long end, long layer);
    void setCells(long from, long to, long layer, int value);
    void occupyCells(long from, long to, long layer) { setCells(from, to, layer, 1); }
    void freeCells(long from, long to, long layer) { setCells(from, to, layer, 0); }
    void occupyLayer(long layer);
    void freeLayer(long layer);
    void setFullLayer(long layer, bool flag);

    int getWidth() const { return static_cast<int>(width); }
    int getHeight() const { return static_cast<int>(height); }
    // Whether one cell is occupied; false outside the grid.
    bool isOccupied(long cell, long layer) const;
    bool isFullLayer(long layer) const;

private:
    static bool validLayer(long layer) { return layer >= 0 && layer < Rows; }
    void allocate(long newWidth);

    std::shared_ptr<std::vector<unsigned char>> rows[Rows];
    unsigned char fullLayer[Rows];
    long width;
    long height;
};
