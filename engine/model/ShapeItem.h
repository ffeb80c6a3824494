#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bitmap.h"

// One shape a pattern script offers, with its picture. A picture handed over
// with its release function is freed with the last copy of the item, so it
// lives as long as any event that carries it; without one it is not owned.
class ShapeItem {
public:
    ShapeItem();
    ShapeItem(const std::string& name, CBitMap* bitmap, const std::function<void(CBitMap*)>& release = {});

    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }
    CBitMap* getBitmap() const { return bitmap.get(); }

private:
    std::string name;
    std::shared_ptr<CBitMap> bitmap;
};
