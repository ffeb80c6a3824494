#pragma once

// A place on the sequence grid: x the start cell, y the layer index.
struct Coordinate {
    int x = 0;
    int y = 0;

    Coordinate() = default;
    Coordinate(int x, int y) : x(x), y(y) {}
    bool operator==(const Coordinate& other) const = default;
};
