/*
 * A point with double-precision x and y, compared member by member.
 */
#pragma once

struct CoordinateF {
    double x = 0.0;
    double y = 0.0;

    CoordinateF() = default;
    CoordinateF(double x, double y) : x(x), y(y) {}
    bool operator==(const CoordinateF& other) const = default;
};
