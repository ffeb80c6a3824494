#pragma once

// A rectangle of doubles by its edges: the first two bound the vertical
// coordinate, the last two the horizontal one.
struct RectD {
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;

    RectD() = default;
    RectD(double top, double bottom, double left, double right)
        : top(top), bottom(bottom), left(left), right(right) {}
};
