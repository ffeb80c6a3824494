#pragma once

#include <string>

#include "bitmap.h"

// One shape a pattern script offers, with its picture (not owned).
class ShapeItem {
public:
    ShapeItem();
    ShapeItem(const std::string& name, CBitMap* bitmap);

    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }
    CBitMap* getBitmap() const { return bitmap; }

private:
    std::string name;
    CBitMap* bitmap;
};
