/*
 * Tracks free and occupied cells per layer and grows every row together on demand. reset clamps
 * the width and rebuilds all rows cleared. isFree and setCells first call ensureSize, which
 * refuses a bad layer or end; when the end reaches the width, it reallocates each row to end + 100
 * cells. A row whose full-layer flag is set grows as all occupied, so a layer-filling visual also
 * covers the new cells.
 */
#include "model/CellGridFreeIndicator.h"

#include <algorithm>

CellGridFreeIndicator::CellGridFreeIndicator(long width, long height) : fullLayer{}, width(0), height(0) {
    reset(width, height);
}

void CellGridFreeIndicator::allocate(long newWidth) {
    for (long r = 0; r < Rows; ++r) {
        rows[r] = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(newWidth), 0);
    }
}

void CellGridFreeIndicator::reset(long newWidth, long newHeight) {
    newWidth = std::clamp(newWidth, 0L, MaxCells);
    allocate(newWidth);
    std::fill(fullLayer, fullLayer + Rows, 0);
    width = newWidth;
    // Height is stored as given, without clamping, and plays no part in allocation.
    height = newHeight;
}

int CellGridFreeIndicator::ensureSize(long end, long layer) {
    if (!validLayer(layer) || end < 0 || end > MaxCells) {
        return -1;
    }
    // end == width still grows: width 50 and end 50 give 150 cells, and width 0 with end 10 gives
    // 110.
    if (end < width) {
        return 0;
    }
    long newWidth = end + 100;
    for (long r = 0; r < Rows; ++r) {
        auto row = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(newWidth), 0);
        if (fullLayer[r]) {
            std::fill(row->begin(), row->end(), 1);
        } else {
            std::copy(rows[r]->begin(), rows[r]->end(), row->begin());
        }
        rows[r] = row;
    }
    width = newWidth;
    return 1;
}

bool CellGridFreeIndicator::isFree(long from, long to, long layer) {
    // Negative or empty ranges are never free, so such a range can never be placed.
    if (from < 0 || to < 0 || layer < 0 || to - from <= 0) {
        return false;
    }
    if (ensureSize(to, layer) < 0) {
        return false;
    }
    const std::vector<unsigned char>& row = *rows[layer];
    return std::all_of(row.begin() + from, row.begin() + to, [](unsigned char cell) { return cell == 0; });
}

void CellGridFreeIndicator::setCells(long from, long to, long layer, int value) {
    // A negative to is caught by to - from <= 0 because from is already non-negative; the layer
    // check is left to ensureSize.
    if (from < 0 || to - from <= 0 || ensureSize(to, layer) < 0) {
        return;
    }
    std::vector<unsigned char>& row = *rows[layer];
    std::fill(row.begin() + from, row.begin() + to, static_cast<unsigned char>(value));
}

void CellGridFreeIndicator::occupyLayer(long layer) {
    if (validLayer(layer)) {
        std::fill(rows[layer]->begin(), rows[layer]->end(), 1);
        // Marking the layer full makes later growth fill the new cells as occupied too.
        fullLayer[layer] = 1;
    }
}

void CellGridFreeIndicator::freeLayer(long layer) {
    if (validLayer(layer)) {
        std::fill(rows[layer]->begin(), rows[layer]->end(), 0);
        fullLayer[layer] = 0;
    }
}

void CellGridFreeIndicator::setFullLayer(long layer, bool flag) {
    if (validLayer(layer)) {
        // Only the flag changes, not the current cells; it decides how the row is filled when it
        // next grows.
        fullLayer[layer] = flag ? 1 : 0;
    }
}

bool CellGridFreeIndicator::isOccupied(long cell, long layer) const {
    // Never grows the rows, so a cell past the width reads as not occupied.
    if (!validLayer(layer) || cell < 0 || cell >= width) {
        return false;
    }
    return (*rows[layer])[static_cast<std::size_t>(cell)] != 0;
}

bool CellGridFreeIndicator::isFullLayer(long layer) const {
    return validLayer(layer) && fullLayer[layer] != 0;
}
