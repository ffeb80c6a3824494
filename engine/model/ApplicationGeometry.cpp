/*
 * Builds a window geometry, either all zero (which counts as unset) or from the four given values.
 */
#include "model/ApplicationGeometry.h"

ApplicationGeometry::ApplicationGeometry() : xPosition(0), yPosition(0), width(0), height(0) {}

ApplicationGeometry::ApplicationGeometry(int xPosition, int yPosition, int width, int height)
    : xPosition(xPosition), yPosition(yPosition), width(width), height(height) {}
