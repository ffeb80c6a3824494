#pragma once

// Numeric helpers shared by the mapping and playback code.
class MathTools {
public:
    static int minimum(int a, int b);
    static int maximum(int a, int b);
    // Halves away from zero.
    static double round(double x);
    // Turns (x, y) about (cx, cy); the canvas y axis points down, so a positive
    // angle turns clockwise on screen.
    static void rotateCoordinates(double cx, double cy, double& x, double& y, int degrees);
    // The integer bounding box of the box turned about its centre.
    static void rectForRotated(double& left, double& right, double& top, double& bottom, int degrees);
};
