/*
 * A width and height held as doubles, compared member by member by the defaulted equality.
 */
#pragma once

struct SizeF {
    double width = 0.0;
    double height = 0.0;

    SizeF() = default;
    SizeF(double width, double height) : width(width), height(height) {}
    bool operator==(const SizeF& other) const = default;
};
