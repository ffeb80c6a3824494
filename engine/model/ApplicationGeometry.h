/*
 * Holds the main window's position and size as four plain integers, each with a getter and setter.
 */
#pragma once

// Position and size of the main window.
class ApplicationGeometry {
public:
    ApplicationGeometry();
    ApplicationGeometry(int xPosition, int yPosition, int width, int height);

    int getXPosition() const { return xPosition; }
    void setXPosition(int value) { xPosition = value; }
    int getYPosition() const { return yPosition; }
    void setYPosition(int value) { yPosition = value; }
    int getWidth() const { return width; }
    void setWidth(int value) { width = value; }
    int getHeight() const { return height; }
    void setHeight(int value) { height = value; }

    // Set only when both sides are positive: the zero default or any non-positive side reads as
    // unset, whatever the position.
    bool applicationGeometrySet() const { return width > 0 && height > 0; }

private:
    int xPosition;
    int yPosition;
    int width;
    int height;
};
