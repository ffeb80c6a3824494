/*
 * Wraps a named picture in a shared pointer whose deleter is the given release function, or one
 * that does nothing; a null picture stays empty.
 */
#include "model/ShapeItem.h"

ShapeItem::ShapeItem() = default;

ShapeItem::ShapeItem(const std::string& name, CBitMap* bitmap, const std::function<void(CBitMap*)>& release)
    : name(name) {
    if (!bitmap) return;
    if (release)
        this->bitmap.reset(bitmap, release);
    else
        this->bitmap.reset(bitmap, [](CBitMap*) {});
}
