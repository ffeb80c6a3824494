/*
 * Integer min and max, rounding that halves away from zero, and rotation of points and boxes for
 * the canvas. rectForRotated turns the four corners with rotateCoordinates and keeps their
 * extremes, rounded outward.
 */
#include "model/MathTools.h"

#include <algorithm>
#include <cmath>

int MathTools::minimum(int a, int b) {
    // Every int converts exactly to double, so the result is the plain int minimum.
    return static_cast<int>(std::min(static_cast<double>(a), static_cast<double>(b)));
}

int MathTools::maximum(int a, int b) {
    return static_cast<int>(std::max(static_cast<double>(a), static_cast<double>(b)));
}

double MathTools::round(double x) {
    // For example, 2.5 gives 3 and -2.5 gives -3.
    return x < 0 ? std::ceil(x - 0.5) : std::floor(x + 0.5);
}

void MathTools::rotateCoordinates(double cx, double cy, double& x, double& y, int degrees) {
    double a = degrees / 180.0 * 3.141592653589793;
    double c = std::cos(a);
    double s = std::sin(a);
    // At 90 degrees, c is 0 and s is 1, so (cx+1, cy) goes to (cx, cy+1), one step lower on
    // screen.
    double nx = ((x - cx) * c * 100 + (cy - y) * s * 100) / 100 + cx;
    double ny = cy - ((cy - y) * c * 100 - (x - cx) * s * 100) / 100;
    x = nx;
    y = ny;
}

void MathTools::rectForRotated(double& left, double& right, double& top, double& bottom, int degrees) {
    double cx = (left + right) / 2;
    double cy = (top + bottom) / 2;
    double xs[4] = {left, right, right, left};
    double ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        rotateCoordinates(cx, cy, xs[i], ys[i], degrees);
    }
    // Floor and ceil round outward, so the integer box holds every turned corner.
    left = std::floor(*std::min_element(xs, xs + 4));
    right = std::ceil(*std::max_element(xs, xs + 4));
    top = std::floor(*std::min_element(ys, ys + 4));
    bottom = std::ceil(*std::max_element(ys, ys + 4));
}
