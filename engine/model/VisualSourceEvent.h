/*
 * Carries a browser choice by value: the visual's name, its kind and a cell divider. The name is
 * copied, so the event does not depend on the list it came from.
 */
#pragma once

#include <string>

#include "core/Event.h"
#include "model/VisualPositionElement.h"

// A visual chosen or dropped in a browser list.
class VisualSourceEvent : public Event {
public:
    VisualSourceEvent(Signal signal, const std::string& name, VisualPositionElementType type, int cellNumberDivider)
        : Event(signal), name(name), type(type), cellNumberDivider(cellNumberDivider) {}

    const std::string& getName() const { return name; }
    VisualPositionElementType getType() const { return type; }
    int getCellNumberDivider() const { return cellNumberDivider; }

private:
    std::string name;
    VisualPositionElementType type;
    int cellNumberDivider;
};
