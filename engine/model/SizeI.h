#pragma once

// A pair of ints; for visual elements, start cell and duration in cells.
struct SizeI {
    int width = 0;
    int height = 0;

    SizeI() = default;
    SizeI(int width, int height) : width(width), height(height) {}
    bool operator==(const SizeI& other) const = default;
};
