/*
 * The default zone is an empty, visible rectangle at the origin; clone goes through the default
 * copy constructor.
 */
#include "model/Zone.h"

Zone::Zone() : top(0), left(0), bottom(0), right(0), visible(true) {}

Zone::Zone(const std::string& name, int top, int left, int bottom, int right, bool visible)
    : name(name), top(top), left(left), bottom(bottom), right(right), visible(visible) {}

Zone* Zone::clone() const {
    return new Zone(*this);
}
