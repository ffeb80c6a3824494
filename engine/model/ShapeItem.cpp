#include "model/ShapeItem.h"

ShapeItem::ShapeItem() : bitmap(nullptr) {}

ShapeItem::ShapeItem(const std::string& name, CBitMap* bitmap) : name(name), bitmap(bitmap) {}
