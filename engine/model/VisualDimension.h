/*
 * Three grid numbers with no setters: changing the grid means building a new object or assigning
 * over this one.
 */
#pragma once

// Geometry of the sequence grid.
class VisualDimension {
public:
    VisualDimension();
    VisualDimension(int cellNumberDivider, int cellWidth, int cellHeight);

    int getCellNumberDivider() const { return cellNumberDivider; }
    int getCellWidth() const { return cellWidth; }
    int getCellHeight() const { return cellHeight; }

private:
    int cellNumberDivider;
    int cellWidth;
    int cellHeight;
};
