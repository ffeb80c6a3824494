/*
 * A named canvas rectangle stored as its four edges, with the width and height derived from them
 * rather than stored. The setters accept any values: nothing keeps left at or below right or top
 * at or below bottom, so a derived size can be negative.
 */
#pragma once

#include <string>

#include "model/IdentifiableObject.h"

// A named rectangle of the canvas that visuals can be drawn into.
class Zone : public IdentifiableObject {
public:
    Zone();
    Zone(const std::string& name, int top, int left, int bottom, int right, bool visible);
    Zone(const Zone& other) = default;
    Zone& operator=(const Zone& other) = default;
    ~Zone() override = default;

    // Keeps the id.
    Zone* clone() const;

    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }
    int getTop() const { return top; }
    void setTop(int value) { top = value; }
    int getLeft() const { return left; }
    void setLeft(int value) { left = value; }
    int getBottom() const { return bottom; }
    void setBottom(int value) { bottom = value; }
    int getRight() const { return right; }
    void setRight(int value) { right = value; }
    bool isVisible() const { return visible; }
    void setVisible(bool flag) { visible = flag; }
    // Right minus left: for example, left 10 and right 50 give 40, and moving left to 60 gives
    // -10.
    int getWidth() const { return right - left; }
    // Bottom minus top, derived the same way as the width.
    int getHeight() const { return bottom - top; }

private:
    std::string name;
    int top;
    int left;
    int bottom;
    int right;
    bool visible;
};
